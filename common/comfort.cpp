// Reading and writing "comfort.cfg".
#include "common/comfort.h"

#include "common/text_scan.h"

namespace crv {

namespace {

// The order of keys must match takeValue's cases: index 0 is the volume, index 1 the pause, and
// any other index the colour aid. keyCount must equal the array's length.
constexpr char volumeKey[] = "volume";
constexpr char pauseKey[] = "pause_when_away";
constexpr char colourAidKey[] = "colour_aid";
constexpr const char* keys[] = {volumeKey, pauseKey, colourAidKey};
constexpr int keyCount = 3;

bool parseSwitch(std::string_view value, bool& on) {
    if (value == "yes") {
        on = true;
    } else if (value == "no") {
        on = false;
    } else {
        return false;
    }
    return true;
}

/// Plain decimal digits, at most three, up to 100: "050" is fifty, "+5", "5%" and "1e2" are not.
bool parsePercent(std::string_view value, int& percent) {
    // Keeping to three digits bounds the number at 999, so the loop below cannot overflow. An
    // empty value is refused before any digit is read.
    if (value.empty() || value.size() > 3 ||
        value.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    int number = 0;
    for (const char digit : value) {
        number = number * 10 + (digit - '0');
    }
    if (number > volumePercentMax) {
        return false;
    }
    // The option is written only on success, so a bad value leaves whatever the Comfort already
    // held, which is the default when parseComfort calls this.
    percent = number;
    return true;
}

/// Sets the option of key `index` from `value`; false when the value is bad.
bool takeValue(int index, std::string_view value, Comfort& comfort) {
    switch (index) {
    case 0:
        return parsePercent(value, comfort.volumePercent);
    case 1:
        return parseSwitch(value, comfort.pauseWhenAway);
    default:
        return parseSwitch(value, comfort.colourAid);
    }
}

} // namespace

Comfort parseComfort(std::string_view text, std::string* complaints) {
    Comfort comfort;
    // Marks each key already met on a line, whether or not that line's value was good.
    bool seen[keyCount] = {};
    int number = 0;
    // The lambda captures `number` by reference, so each complaint names the line that
    // nextSettingLine last returned. Complaints are joined by '\n' and have no trailing newline.
    const auto complain = [&](const std::string& problem) {
        if (complaints == nullptr) {
            return;
        }
        if (!complaints->empty()) {
            *complaints += '\n';
        }
        *complaints += "line " + std::to_string(number) + ": " + problem + "; ignored";
    };
    std::size_t start = 0;
    for (std::string_view line; nextSettingLine(text, start, number, line);) {
        const std::size_t equals = line.find('=');
        // When the line has no '=', equals is npos and the whole trimmed line is taken as the key.
        // This lets "volume" alone be reported as lacking "=" rather than as an unknown option.
        const std::string_view key = trimmedBlanks(line.substr(0, equals));
        int index = 0;
        while (index < keyCount && key != keys[index]) {
            ++index;
        }
        if (index == keyCount) {
            complain("unknown option \"" + std::string(key) + "\"");
        } else if (seen[index]) {
            complain(std::string(keys[index]) + " is named again");
        } else if (equals == std::string_view::npos) {
            complain(std::string("no \"=\" after ") + keys[index]);
        } else if (const std::string_view value = trimmedBlanks(line.substr(equals + 1));
                   !takeValue(index, value, comfort)) {
            complain("\"" + std::string(value) + "\" is no value of " + keys[index] +
                     (index == 0 ? " (0 to 100)" : " (yes or no)"));
        }
        // Marking the key even after a failed line means a later line with the same key is refused
        // as named again, instead of being taken.
        if (index < keyCount) {
            seen[index] = true;
        }
    }
    return comfort;
}

std::string formatComfort(const Comfort& comfort) {
    // The value is clamped, so the file always holds 0 to 100 and parseComfort can read it back.
    // For example, -5 is written as 0 and 150 as 100.
    const int volume = comfort.volumePercent < 0                  ? 0
                       : comfort.volumePercent > volumePercentMax ? volumePercentMax
                                                                  : comfort.volumePercent;
    return std::string(volumeKey) + " = " + std::to_string(volume) + "\n" + pauseKey + " = " +
           (comfort.pauseWhenAway ? "yes" : "no") + "\n" + colourAidKey + " = " +
           (comfort.colourAid ? "yes" : "no") + "\n";
}

Comfort readComfort(const char* fileName) {
    const FileText file = readSharedFile(fileName, comfortFileBytesMax);
    if (file.error != 0) {
        return {}; // missing, or one line already said why not
    }
    std::string complaints;
    const Comfort comfort = parseComfort(file.text, &complaints);
    // Each complaint line is printed separately with the file name in front. After the last line,
    // start becomes complaints.size() + 1, which ends the loop.
    for (std::size_t start = 0; start < complaints.size();) {
        std::size_t stop = complaints.find('\n', start);
        stop = stop == std::string::npos ? complaints.size() : stop;
        printProblem(std::string(fileName) + ": " + complaints.substr(start, stop - start));
        start = stop + 1;
    }
    return comfort;
}

FileStatus writeComfort(const Comfort& comfort, const char* fileName) {
    return replaceFile(fileName, formatComfort(comfort));
}

} // namespace crv
