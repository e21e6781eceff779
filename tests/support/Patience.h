// How long a test waits for what it depends on (a window shown, a line written, a server's state) at most. Every
// wait ends as soon as its condition holds, so this bound does not slow a passing test: it only ends one that would
// hang, and is set far past what a machine under full load takes, so that the suite passes run after run there.
#pragma once

constexpr int kPatienceMs = 60000;
