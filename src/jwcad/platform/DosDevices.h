// Path mapping between Windows form (C:\jww\) and Unix form through a Wine prefix's dosdevices links.
#pragma once

#include <filesystem>
#include <string>

class DosDevices
{
public:
    explicit DosDevices(std::filesystem::path prefix);

    // Maps a drive path ("C:\jww\a.bat", "c:/jww") to Unix form, matching each existing component without
    // regard to ASCII case and keeping the rest as written; a trailing separator is kept. "" when the drive
    // has no link in this prefix. A path without a drive letter comes back unchanged.
    std::u16string toUnix(const std::u16string &windowsPath) const;
    // Maps an absolute Unix path to the drive whose target is its longest leading part, else to Z:.
    // A path that is not absolute comes back unchanged.
    std::u16string toWindows(const std::u16string &unixPath) const;

private:
    std::filesystem::path driveTarget(char16_t letter) const;

    std::filesystem::path m_devices;
};
