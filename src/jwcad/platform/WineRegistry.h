// Reading Wine's registry files (user.reg, system.reg) directly, without running Wine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Decodes the text between the quotes of a registry string: \\ \" \a \b \e \f \n \r \t \v, octal \0..\777,
// \x with 1 to 4 hex digits (one UTF-16 unit); other bytes are UTF-8. Stops at the first unescaped quote
// and stores its offset in *end (text.size() when there is none).
std::u16string unescapeWineRegistryText(std::string_view text, std::size_t *end = nullptr);

// The default (@) string value of a key in one registry file; the key is relative to the file's root, as
// in its section headers (e.g. Software\Classes\txtfile), compared without regard to ASCII case. Empty when
// the file, the key or a string default value is missing, or the entry is malformed.
std::optional<std::u16string> readWineRegistryDefault(const std::filesystem::path &file, std::u16string_view key);

// Default value of a key under HKEY_CLASSES_ROOT in a prefix: the per-user classes (user.reg) first, then
// the machine classes (system.reg), as Windows merges them. "" when neither has it.
std::u16string wineClassesRootDefault(const std::filesystem::path &prefix, std::u16string_view key);
