// Fuzz target: the Wine registry file reader, on a whole file and on the escaped text of a string value.
#include "jwcad/platform/WineRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::size_t end = 0;
    (void)unescapeWineRegistryText(text, &end);
    if (end > text.size())
        std::abort();
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_wineregistry_" + std::to_string(::getpid()) + ".reg");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
    }
    (void)readWineRegistryDefault(file, u"Software\\Classes\\Jwwin.Document\\shell\\open\\command");
    (void)readWineRegistryDefault(file, u"Software\\Classes\\txtfile");
    return 0;
}
