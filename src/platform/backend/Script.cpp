/*
 * Turns script text into steps and plays them against the platform clock. ParseScript hands each
 * line to ParseLine, which breaks commands such as key, tap and drag into single steps. A backend
 * appends them to its ScriptPlayer and calls RunDue again and again: waits move the due time,
 * input goes to InputRouter once due, and the other steps run one per idle call. The player keeps
 * its place in next_ and due_. Screenshots and window trees are built in memory and then moved
 * into place as whole files.
 */
#include "platform/backend/Script.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/afx/AfxWin.h"
#include "platform/backend/FrameRecording.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"
#include "platform/win/Display.h"
#include "platform/win/InputRouter.h"
#include "platform/win/WideString.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowManager.h"

namespace {

// The pen reports a moving stroke about fifty times a second; a very long stroke is
// reported more sparsely rather than with an unbounded number of steps.
constexpr int kStrokeStepMs = 20;
constexpr int kMaxStrokeMoves = 500;

const std::map<std::string, int>& KeyNames() {
    static const std::map<std::string, int> names = {
        {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},     {"UP", VK_UP},         {"DOWN", VK_DOWN},
        {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE},   {"SPACE", VK_SPACE},   {"BACK", VK_BACK},
        {"SOFT1", VK_TSOFT1},  {"SOFT2", VK_TSOFT2},    {"VOLUP", VK_VOLUME_UP}, {"VOLDOWN", VK_VOLUME_DOWN},
    };
    return names;
}

bool ParseInt(const std::string& word, long low, long high, int* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // The end pointer must rest on the final zero, so "12x" fails; a number too big for long comes
    // back as its limit, which the range then rejects.
    if (*end || v < low || v > high) return false;
    *out = static_cast<int>(v);
    return true;
}

bool ParseKey(const std::string& word, int* vk) {
    auto it = KeyNames().find(word);
    if (it != KeyNames().end()) {
        *vk = it->second;
        return true;
    }
    // One digit means the digit key, not a code: "5" gives 53, the character's own value, while
    // "05" falls through to ParseInt and gives code 5.
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') {
        *vk = word[0];
        return true;
    }
    return ParseInt(word, 1, 254, vk);
}

std::string Trim(const std::string& s) {
    // The carriage return is stripped too, as getline leaves it on lines that end in CR LF.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string WithoutComment(const std::string& s) {
    size_t cut = s.find(" #");
    size_t tab = s.find("\t#");
    cut = std::min(cut, tab);
    return cut == std::string::npos ? s : s.substr(0, cut);
}

ScriptStep Step(ScriptStep::Kind kind, int line, int a = 0, int b = 0) {
    ScriptStep s;
    s.kind = kind;
    s.line = line;
    s.a = a;
    s.b = b;
    return s;
}

// One line into steps; false with a reason when it is malformed.
bool ParseLine(const std::string& raw, int line, std::vector<ScriptStep>* out, std::string* why) {
    using K = ScriptStep::Kind;
    std::string trimmed = Trim(raw);
    if (trimmed.empty() || trimmed[0] == '#') return true;
    size_t space = trimmed.find_first_of(" \t");
    std::string verb = trimmed.substr(0, space);
    std::string rest = space == std::string::npos ? "" : trimmed.substr(space + 1);
    if (verb == "text") {
        // Text keeps its '#' characters and inner blanks. One blank after the verb is dropped, so
        // further ones are typed, and trailing blanks went with Trim.
        ScriptStep s = Step(K::Text, line);
        s.text = rest;
        out->push_back(s);
        return true;
    }
    std::istringstream words(Trim(WithoutComment(rest)));
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    // Has to pass before args is indexed: number reads args[i] without a check of its own.
    auto want = [&](size_t n) {
        if (args.size() == n) return true;
        *why = verb + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        return false;
    };
    auto number = [&](size_t i, long low, long high, int* v) {
        if (ParseInt(args[i], low, high, v)) return true;
        *why = "'" + args[i] + "' is not a number in range";
        return false;
    };
    // With this limit a drag spans at most 65534 pixels, and times 500 moves that is 32,767,000,
    // well within an int.
    constexpr long kCoord = 32767;
    constexpr long kMs = 24L * 3600 * 1000;
    int vk = 0, x = 0, y = 0, x2 = 0, y2 = 0, ms = 0;
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        if (!want(1)) return false;
        if (!ParseKey(args[0], &vk)) {
            *why = "unknown key '" + args[0] + "'";
            return false;
        }
        // Plain "key" matches neither exclusion and pushes both steps, down then up, with no time
        // between them.
        if (verb != "keyup") out->push_back(Step(K::KeyDown, line, vk));
        if (verb != "keydown") out->push_back(Step(K::KeyUp, line, vk));
        return true;
    }
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        if (!want(2) || !number(0, -kCoord, kCoord, &x) || !number(1, -kCoord, kCoord, &y)) return false;
        if (verb == "tap" || verb == "down") out->push_back(Step(K::PenDown, line, x, y));
        if (verb == "move") out->push_back(Step(K::PenMove, line, x, y));
        if (verb == "tap" || verb == "up") out->push_back(Step(K::PenUp, line, x, y));
        return true;
    }
    if (verb == "drag") {
        if (!want(5) || !number(0, -kCoord, kCoord, &x) || !number(1, -kCoord, kCoord, &y) ||
            !number(2, -kCoord, kCoord, &x2) || !number(3, -kCoord, kCoord, &y2) || !number(4, 0, kMs, &ms)) {
            return false;
        }
        out->push_back(Step(K::PenDown, line, x, y));
        // At least one move, so even a drag of 0 ms reaches its end point.
        int moves = std::clamp(ms / kStrokeStepMs, 1, kMaxStrokeMoves);
        int spent = 0;
        for (int i = 1; i <= moves; ++i) {
            // Each time is worked out from the start, so rounding does not add up: 70 ms in 3
            // moves gives 23, 46 and 70, hence waits of 23, 23 and 24. The product needs long
            // long, since a day in milliseconds times 500 does not fit an int.
            int at = static_cast<int>(static_cast<long long>(ms) * i / moves);
            out->push_back(Step(K::Wait, line, at - spent));
            spent = at;
            out->push_back(Step(K::PenMove, line, x + (x2 - x) * i / moves, y + (y2 - y) * i / moves));
        }
        out->push_back(Step(K::PenUp, line, x2, y2));
        return true;
    }
    if (verb == "wait" || verb == "idle") {
        if (!want(1) || !number(0, 0, kMs, &ms)) return false;
        out->push_back(Step(verb == "wait" ? K::Wait : K::Idle, line, ms));
        return true;
    }
    if (verb == "shot" || verb == "windows") {
        // The whole rest of the line is the name, so it may contain spaces.
        std::string file = Trim(WithoutComment(rest));
        if (file.empty()) {
            *why = verb + " needs a file name";
            return false;
        }
        ScriptStep s = Step(verb == "shot" ? K::Shot : K::Windows, line);
        s.text = file;
        out->push_back(s);
        return true;
    }
    if (verb == "frames") {
        std::string folder = Trim(WithoutComment(rest));
        if (folder.empty()) {
            *why = "frames needs a folder name or 'off'";
            return false;
        }
        ScriptStep s = Step(K::Frames, line);
        if (folder != "off") s.text = folder;
        out->push_back(s);
        return true;
    }
    if (verb == "focus") {
        if (!want(1)) return false;
        if (args[0] != "out" && args[0] != "in") {
            *why = "focus takes 'out' or 'in'";
            return false;
        }
        out->push_back(Step(args[0] == "out" ? K::FocusOut : K::FocusIn, line));
        return true;
    }
    if (verb == "rotate" || verb == "close") {
        if (!want(0)) return false;
        out->push_back(Step(verb == "rotate" ? K::Rotate : K::Close, line));
        return true;
    }
    if (verb == "command") {
        int id = 0;
        if (!want(1) || !number(0, 0, 65535, &id)) return false;
        out->push_back(Step(K::Command, line, id));
        return true;
    }
    *why = "unknown command '" + verb + "'";
    return false;
}

}  // namespace

bool ParseScript(const std::string& source, std::vector<ScriptStep>* steps, std::string* error) {
    std::istringstream in(source);
    // Collected apart, so a malformed line leaves the caller's steps as they were, even when
    // earlier lines were good.
    std::vector<ScriptStep> out;
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        std::string why;
        if (!ParseLine(text, line, &out, &why)) {
            if (error) *error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
    }
    steps->insert(steps->end(), std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
    return true;
}

// ---------------------------------------------------------------------------------

void ScriptPlayer::Append(std::vector<ScriptStep> steps) {
    // Steps added after the player ran dry count from the next RunDue, not from the old due time:
    // finished at 1000 and continued at 5000, a wait of 200 lasts until 5200 rather than being
    // long past. While steps are pending the schedule goes on unbroken.
    if (Finished()) dueSet_ = false;
    for (ScriptStep& s : steps) steps_.push_back(std::move(s));
}

// A wait is taken from the queue at once and just moves due_, so the queue may be used up while
// its time still runs.
bool ScriptPlayer::Finished() const {
    return next_ >= steps_.size() && (!dueSet_ || PlatformClock::Now() >= due_);
}

void ScriptPlayer::Clear() {
    FrameRecording::Stop();  // a recording the steps started ends with them
    steps_.clear();
    next_ = 0;
    dueSet_ = false;
    started_ = false;
    realIdleEnd_ = 0;
}

bool ScriptPlayer::IsInput(ScriptStep::Kind kind) const {
    using K = ScriptStep::Kind;
    return kind == K::KeyDown || kind == K::KeyUp || kind == K::PenDown || kind == K::PenMove || kind == K::PenUp;
}

bool ScriptPlayer::InRealIdle(uint64_t* realMsLeft) const {
    if (!realIdleEnd_) return false;
    uint64_t now = PlatformClock::RealNow();
    *realMsLeft = realIdleEnd_ > now ? realIdleEnd_ - now : 0;
    return true;
}

uint64_t ScriptPlayer::RealIdleClockTarget() const {
    // Held to the end of the idle, so a late call does not push the clock too far: with the clock
    // at 1000 when a 300 ms idle starts, 120 ms later the target is 1120, and 400 ms later it
    // stays 1300.
    uint64_t now = std::min(PlatformClock::RealNow(), realIdleEnd_);
    return clockAtIdleStart_ + (now > realIdleStart_ ? now - realIdleStart_ : 0);
}

void ScriptPlayer::EndRealIdle() {
    // Makes up whatever the slices have not advanced yet, so the program's clock has moved by at
    // least the full idle time. Steps after it count from here.
    uint64_t target = clockAtIdleStart_ + (realIdleEnd_ - realIdleStart_);
    if (PlatformClock::Now() < target) PlatformClock::Advance(target - PlatformClock::Now());
    realIdleEnd_ = 0;
    due_ = PlatformClock::Now();
}

bool ScriptPlayer::RunDue(bool idle) {
    // Waiting for input presents the screen as the program left it.
    if (idle) FrameRecording::Present();
    if (idle) started_ = true;
    if (!started_) return false;
    if (!dueSet_) {
        due_ = PlatformClock::Now();
        dueSet_ = true;
    }
    bool ran = false;
    // Stops at the first step that is not due, and during a real idle, when due_ says nothing
    // about the next step.
    while (next_ < steps_.size() && !realIdleEnd_ && PlatformClock::Now() >= due_) {
        const ScriptStep& step = steps_[next_];
        if (step.kind == ScriptStep::Kind::Wait) {
            // Added to due_ and not to the current time, so delays do not pile up: if a step due
            // at 1000 runs at 1015, a wait of 20 after it still ends at 1020.
            due_ += static_cast<uint64_t>(step.a);
            ++next_;
            continue;
        }
        if (IsInput(step.kind)) {
            // Moved on before Run, so a RunDue call made from within the step's own handling does
            // not play it twice.
            ++next_;
            Run(step);
            ran = true;
            continue;
        }
        // Any other step waits until the program has handled everything before it and
        // waits for input again: input delivered in this call is still in the queue.
        if (!idle || ran) break;
        ++next_;
        if (step.kind == ScriptStep::Kind::Idle) {
            realIdleStart_ = PlatformClock::RealNow();
            realIdleEnd_ = realIdleStart_ + static_cast<uint64_t>(step.a);
            clockAtIdleStart_ = PlatformClock::Now();
            return true;
        }
        Run(step);
        // Only one such step at a time: the program gets to react before the next.
        return true;
    }
    // Waits alone do not count as a step run, so an idle caller goes on to let time pass.
    return ran;
}

void ScriptPlayer::Run(const ScriptStep& step) {
    using K = ScriptStep::Kind;
    switch (step.kind) {
    case K::KeyDown: InputRouter::KeyDown(static_cast<UINT>(step.a)); break;
    case K::KeyUp: InputRouter::KeyUp(static_cast<UINT>(step.a)); break;
    case K::PenDown: InputRouter::PenDown(step.a, step.b); break;
    case K::PenMove: InputRouter::PenMove(step.a, step.b); break;
    case K::PenUp: InputRouter::PenUp(step.a, step.b); break;
    case K::Shot:
        if (!SaveScreenshot(step.text)) std::fprintf(stderr, "quillmere: cannot write %s\n", step.text.c_str());
        break;
    case K::Windows:
        if (!SaveWindowTree(step.text)) std::fprintf(stderr, "quillmere: cannot write %s\n", step.text.c_str());
        break;
    case K::Frames:
        if (step.text.empty()) FrameRecording::Stop();
        else if (!FrameRecording::Start(step.text))
            std::fprintf(stderr, "quillmere: cannot write frames into %s\n", step.text.c_str());
        break;
    case K::FocusOut: InputRouter::ForegroundLost(); break;
    case K::FocusIn: InputRouter::ForegroundGained(); break;
    case K::Rotate: DisplayOrientation::TurnQuarter(); break;
    case K::Text: InputRouter::Text(Utf8ToUtf16(step.text)); break;
    case K::Command:
        // The id fills the low word and the high word stays 0, as for a menu choice; with no
        // active window the command is dropped.
        if (HWND active = GetActiveWindow()) PostMessageW(active, WM_COMMAND, static_cast<WPARAM>(step.a), 0);
        break;
    case K::Close:
        if (HWND main = ScriptMainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
        break;
    case K::Call:
        if (step.call) step.call();
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------

HWND ScriptMainWindow() {
    // The main window object may exist without a handle; the search then goes on from the active
    // window, and null means there is neither.
    if (CWnd* main = AfxGetMainWnd()) {
        if (HWND h = main->GetSafeHwnd()) return h;
    }
    HWND active = GetActiveWindow();
    return active ? GetAncestor(active, GA_ROOTOWNER) : nullptr;
}

namespace {

// Writes beside the target and renames, so a reader does not see half a file, and a failed write
// leaves an earlier one in place.
bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    // The call stands left of ok so that it runs even after a failure; otherwise the file would
    // stay open.
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void DescribeWindow(HWND h, int depth, std::ostringstream& out) {
    WindowObject* w = wm::Local(h);
    if (!w) return;
    CWnd* object = CWnd::FromHandlePermanent(h);
    const char* runtime = object ? object->GetRuntimeClass()->m_lpszClassName : "-";
    RECT r;
    GetWindowRect(h, &r);
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << runtime << " \"" << Utf16ToUtf8(w->className) << "\" \""
        << Utf16ToUtf8(w->caption) << "\" id=" << w->id << " (" << r.left << "," << r.top << ")-(" << r.right << ","
        << r.bottom << ") " << (w->IsVisibleSelf() ? "visible" : "hidden");
    if (!w->IsEnabledSelf()) out << " disabled";
    if (h == GetForegroundWindow()) out << " foreground";
    if (h == GetActiveWindow()) out << " active";
    if (h == GetFocus()) out << " focus";
    out << "\n";
    for (HWND child : w->children) DescribeWindow(child, depth + 1, out);
}

}  // namespace

bool SaveScreenshot(const std::string& path) {
    ScreenBuffer& screen = ScreenBuffer::Instance();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::string bytes;
    std::vector<png_byte> row(static_cast<size_t>(screen.Width()) * 3);
    // libpng reports a fatal error by jumping back here, so this stands before the first write
    // call. The jump buffer is read just when info exists, and both failures free png and leave
    // the file alone.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &bytes, AppendPng, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(screen.Width()), static_cast<png_uint_32>(screen.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < screen.Height(); ++y) {
        const uint32_t* src = screen.Row(y);
        for (int x = 0; x < screen.Width(); ++x) {
            // Red, green and blue come from the low three bytes, so 0x00FF8040 gives 255, 128 and
            // 64; the top byte is dropped.
            row[x * 3] = static_cast<png_byte>(src[x] >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return WriteFileReplacing(path, bytes);
}

std::string DescribeWindowTree() {
    std::ostringstream out;
    for (HWND h : wm::S().topLevel) DescribeWindow(h, 0, out);
    return out.str();
}

bool SaveWindowTree(const std::string& path) { return WriteFileReplacing(path, DescribeWindowTree()); }
