// Reading and writing "online.cfg", the player's key and the check of a server's address.
#include "common/online_settings.h"

#include "common/score_table.h"

#include <cerrno>
#include <cstdint>

#include <sys/random.h>

namespace crv {

namespace {

/// A name holds what a table's row holds: its field less the terminator.
/// The highest TCP port.
constexpr long portMax = 65535;

constexpr char takePartKey[] = "take_part";
constexpr char serverKey[] = "server";
constexpr char nameKey[] = "name";
constexpr char playerKeyKey[] = "player_key";

/// C0 controls and DEL as bytes, and the C1 controls as UTF-8 writes them (C2 80 to C2 9F).
bool hasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            return true;
        }
        if (byte == 0xc2 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80) {
            return true;
        }
    }
    return false;
}

/// Sets the field `key` names from `value`; false when the key is unknown or the value bad.
bool takeLine(std::string_view key, std::string_view value, OnlineSettings& settings) {
    if (hasControlCharacter(value)) {
        return false;
    }
    if (key == takePartKey) {
        if (value != "0" && value != "1") {
            return false;
        }
        settings.takePart = value == "1";
    } else if (key == serverKey) {
        settings.server = value;
    } else if (key == nameKey) {
        settings.name = fitNameToRow(value);
    } else if (key == playerKeyKey) {
        // Empty is how a settings file without a key yet is written.
        if (!value.empty() && !isPlayerKey(value)) {
            return false;
        }
        settings.playerKey = value;
    } else {
        return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// A decimal number of at most three digits and no leading zero (which some readers take as
/// octal), up to 255.
bool isOctet(std::string_view part) {
    if (!isDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0')) {
        return false;
    }
    return std::stoi(std::string(part)) <= 255;
}

/// 127.x.x.x written as four plain decimal parts.
bool isLoopbackIPv4(std::string_view host) {
    if (host.substr(0, 4) != "127.") {
        return false;
    }
    host.remove_prefix(4);
    for (int part = 0; part < 3; ++part) {
        const std::size_t dot = host.find('.');
        if ((part < 2) != (dot != std::string_view::npos) || !isOctet(host.substr(0, dot))) {
            return false;
        }
        host = part < 2 ? host.substr(dot + 1) : std::string_view();
    }
    return true;
}

bool isLoopbackHost(std::string_view host) {
    return host == "[::1]" || (host.size() == 9 && startsWithNoCase(host, "localhost")) ||
           isLoopbackIPv4(host);
}

/// A host name or IPv4 address, or an IPv6 address in brackets.
bool isHostText(std::string_view host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        return host.substr(1, host.size() - 2).find_first_not_of("0123456789abcdefABCDEF:.") ==
               std::string_view::npos;
    }
    return !host.empty() && host.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ==
                                std::string_view::npos;
}

} // namespace

OnlineSettings parseOnlineSettings(std::string_view text, int* damagedLines) {
    OnlineSettings settings;
    int damaged = 0;
    // The keys a good line has set; a second line for one of them is damage, not a change.
    bool seen[4] = {};
    const char* const keys[] = {takePartKey, serverKey, nameKey, playerKeyKey};
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string_view key = line.substr(0, equals);
        int index = 0;
        while (index < 4 && key != keys[index]) {
            ++index;
        }
        if (equals == std::string_view::npos || index == 4 || seen[index] ||
            !takeLine(key, line.substr(equals + 1), settings)) {
            ++damaged;
            continue;
        }
        seen[index] = true;
    }
    if (damagedLines != nullptr) {
        *damagedLines = damaged;
    }
    return settings;
}

std::string formatOnlineSettings(const OnlineSettings& settings) {
    // Only what reads back: a value with a control character, a newline above all, would
    // otherwise smuggle in a line of its own.
    const auto clean = [](std::string_view value) {
        return hasControlCharacter(value) ? std::string() : std::string(value);
    };
    return std::string(takePartKey) + '=' + (settings.takePart ? "1" : "0") + '\n' + serverKey +
           '=' + clean(settings.server) + '\n' + nameKey + '=' +
           clean(fitNameToRow(settings.name)) + '\n' + playerKeyKey + '=' +
           (isPlayerKey(settings.playerKey) ? settings.playerKey : std::string()) + '\n';
}

OnlineSettings readOnlineSettings() {
    const FileText file = readSharedFile(onlineSettingsFileName, onlineSettingsBytesMax);
    if (file.error != 0) {
        return {};
    }
    int damaged = 0;
    OnlineSettings settings = parseOnlineSettings(file.text, &damaged);
    if (damaged > 0) {
        printProblem("Skipped " + std::to_string(damaged) + " damaged line" +
                     (damaged == 1 ? "" : "s") + " of \"" + onlineSettingsFileName + '"');
    }
    return settings;
}

FileStatus writeOnlineSettings(const OnlineSettings& settings) {
    return underSaveLock({onlineSettingsFileName}, [&]() -> FileStatus {
        // A file too long to read was read as defaults; what it holds, a key perhaps, is still
        // the player's to mend.
        if (readLimitedFile(onlineSettingsFileName, onlineSettingsBytesMax).error == fileTooLarge) {
            return {fileTooLarge};
        }
        return replaceFile(onlineSettingsFileName, formatOnlineSettings(settings));
    });
}

std::string makePlayerKey() {
    unsigned char bytes[playerKeyDigits / 2];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {};
        }
        got += static_cast<std::size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string key;
    for (const unsigned char byte : bytes) {
        key += digits[byte >> 4];
        key += digits[byte & 0xf];
    }
    return key;
}

bool isPlayerKey(std::string_view key) {
    return key.size() == playerKeyDigits &&
           key.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool checkServerAddress(std::string_view address, std::string& why) {
    if (address.empty()) {
        why = "no address given";
        return false;
    }
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            why = "the address holds a space or a control character";
            return false;
        }
    }
    const bool secure = startsWithNoCase(address, "https://");
    if (!secure && !startsWithNoCase(address, "http://")) {
        why = "only https:// addresses, or http:// to this machine";
        return false;
    }
    std::string_view rest = address.substr(secure ? 8 : 7);
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view path =
        slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (authority.find('@') != std::string_view::npos) {
        why = "no user name or password in the address";
        return false;
    }
    if (path.find_first_of("?#") != std::string_view::npos ||
        authority.find_first_of("?#") != std::string_view::npos) {
        why = "the address ends at its path, with no ? or # part";
        return false;
    }
    // The port's colon is the last one after any IPv6 address's closing bracket.
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.find(':', bracket == std::string_view::npos ? 0 : bracket);
    const std::string_view host = authority.substr(0, colon);
    if (host.empty()) {
        why = "the address names no server";
        return false;
    }
    if (!isHostText(host)) {
        why = "\"" + std::string(host) + "\" is not a server's name";
        return false;
    }
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (!isDigits(port) || port.size() > 5 || std::stol(std::string(port)) == 0 ||
            std::stol(std::string(port)) > portMax) {
            why = "the port must be a number from 1 to 65535";
            return false;
        }
    }
    if (!secure && !isLoopbackHost(host)) {
        why = "only https:// addresses, or http:// to this machine";
        return false;
    }
    return true;
}

} // namespace crv
