// How the process treats signals that would end it in place of an error the program can report.
#pragma once

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends the process at once; ignored,
// the write fails instead and the save reports its failure, leaving the previous file as it was.
void ignoreFileSizeLimitSignal();
