// The mapping between device paths and host paths, and the calls that report where
// the program is and what it was given.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <unistd.h>

#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"

namespace {

const std::u16string kCardName = u"Storage Card";

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// The components of a path, with "." dropped and ".." taking the previous one away
// (never above the root).
template <class Str, class IsSep>
std::vector<Str> NormalComponents(const Str& path, IsSep isSep) {
    // Runs of separators count as one, and a leading or trailing one adds nothing: "\a\.\b\..\c"
    // gives a and c. This works on the text alone, so links are not followed.
    std::vector<Str> parts;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && isSep(path[i])) ++i;
        size_t start = i;
        while (i < path.size() && !isSep(path[i])) ++i;
        Str part = path.substr(start, i - start);
        bool dot = part.size() == 1 && part[0] == '.';
        bool dotDot = part.size() == 2 && part[0] == '.' && part[1] == '.';
        if (part.empty() || dot) continue;
        if (dotDot) {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

std::vector<std::string> HostComponents(const std::string& hostPath) {
    // A relative path is taken from the current folder, or from the root when getcwd fails.
    std::string absolute = hostPath;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
        absolute = base + "/" + absolute;
    }
    return NormalComponents(absolute, [](char c) { return c == '/'; });
}

std::string JoinHost(const std::vector<std::string>& parts, size_t from = 0) {
    std::string out;
    for (size_t i = from; i < parts.size(); ++i) out += "/" + parts[i];
    // No components left means the root itself.
    return out.empty() ? "/" : out;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value ? value : fallback;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// Worked out afresh on each call, so a changed environment variable takes effect on the next path.
std::vector<std::string> CardComponents() { return HostComponents(EnvOr("QUILLMERE_CARD", HomeFolder())); }

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink adds no terminator, so the length has to come from n.
    return n > 0 ? std::string(buffer, size_t(n)) : std::string("/quillmere");
}

std::string ExecutableName() {
    std::string exe = ExecutablePath();
    return exe.substr(exe.rfind('/') + 1);
}

// Copies text with its terminator when it fits in size units; otherwise an empty
// string and the error, so that no caller ever sees a cut path.
DWORD CopyWhole(const std::u16string& text, LPWSTR buffer, DWORD size) {
    // The size includes the terminator: a text of five units needs a size of 6.
    if (text.size() + 1 > size) {
        if (buffer && size > 0) buffer[0] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return static_cast<DWORD>(text.size());
}

}  // namespace

std::string HostProgramFolder() {
    std::string exe = ExecutablePath();
    return EnvOr("QUILLMERE_HOME", exe.substr(0, exe.rfind('/')));
}

std::string DevicePathToHost(const std::u16string& devicePath) {
    // Dots are resolved before the card name is looked for, so "\Storage Card\..\x" becomes "/x".
    // With the card at /home/u, "\storage card\Books\a.txt" becomes "/home/u/Books/a.txt", while
    // "\Books" becomes "/Books".
    std::vector<std::u16string> parts = NormalComponents(devicePath, IsSeparator);
    std::vector<std::string> host;
    size_t from = 0;
    if (!parts.empty() && CompareOrdinalNoCase(parts[0], kCardName) == 0) {
        host = CardComponents();
        from = 1;
    }
    for (size_t i = from; i < parts.size(); ++i) host.push_back(Utf16ToUtf8(parts[i], true));
    return JoinHost(host);
}

std::string DevicePathToHost(const WCHAR* devicePath) {
    return devicePath ? DevicePathToHost(std::u16string(devicePath)) : std::string();
}

std::u16string HostPathToDevice(const std::string& hostPath) {
    std::vector<std::string> parts = HostComponents(hostPath);
    std::vector<std::string> card = CardComponents();
    std::u16string device;
    size_t from = 0;
    // Whole components are compared, so /home/user2 does not lie on a card at /home/user. The size
    // test must come first, because std::equal reads card.size() elements of parts. A card at the
    // root has no components, so then every path lies on it.
    if (parts.size() >= card.size() && std::equal(card.begin(), card.end(), parts.begin())) {
        device = u"\\" + kCardName;
        from = card.size();
    }
    for (size_t i = from; i < parts.size(); ++i) device += u"\\" + Utf8ToUtf16(parts[i], true);
    return device.empty() ? u"\\" : device;
}

std::u16string CommandLineFromArguments(const std::vector<std::string>& arguments) {
    std::string line;
    // A file name with blanks that arrived as several arguments becomes one path again: "My" and
    // "Book.txt" give "My Book.txt", which is then taken as a relative host path.
    for (const std::string& a : arguments) line += (line.empty() ? "" : " ") + a;
    if (line.empty()) return u"";
    // Already a device path (as another program of the device would pass it).
    if (line[0] == '\\') return Utf8ToUtf16(line, true);
    return HostPathToDevice(line);
}

LPWSTR GetCommandLineW() {
    // Built on the first call and kept, so the returned pointer stays valid. A relative argument
    // is therefore resolved against the folder that was current at that first call.
    static std::u16string line = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        size_t start = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            // Each argument ends with a zero byte, which closes one piece and starts the next.
            if (all[i] == 0) {
                args.push_back(all.substr(start, i - start));
                start = i + 1;
            }
        }
        // The first entry is the program's own name, which the result leaves out.
        if (!args.empty()) args.erase(args.begin());
        return CommandLineFromArguments(args);
    }();
    return line.data();
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    // Only the program itself, given as a null module, has a path here.
    if (module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    // QUILLMERE_HOME changes the folder only; the name still comes from the running executable.
    std::u16string path = HostPathToDevice(HostProgramFolder() + "/" + ExecutableName());
    return CopyWhole(path, buffer, size);
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
    std::u16string path = HostPathToDevice(EnvOr("TMPDIR", "/tmp"));
    // HostPathToDevice returns at least "\", so back() has a character to read, and the root does
    // not get a second separator.
    if (path.back() != u'\\') path += u'\\';
    // A buffer that is too small gets the size needed with the terminator, a fitting one the
    // length without it: "\tmp\" returns 6 for a size of 5, and 5 for a size of 6.
    if (path.size() + 1 > size) return static_cast<DWORD>(path.size() + 1);
    return CopyWhole(path, buffer, size);
}
