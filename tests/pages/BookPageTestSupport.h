#pragma once
// What the tests of the pages over an open book add to the shared page fixture: a text
// area laid out with fixed glyph widths so that positions are exact, GBK books, the
// reading position, the history and settings files, and the pop-ups shown meanwhile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "engine/EngineFixture.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "platform/win/InputRouter.h"

namespace qmtest {

class BookPageTest : public PageTest {
protected:
    BookPageTest() { engine.SetTextArea(200, 200); }

    std::u16string GbkBook(const std::string& name, const std::u16string& text) {
        folder.Write(name, IconvEncode("GBK", text));
        return folder.Device(name);
    }
    bool Open(const std::u16string& path, int position = 0) {
        BookEntry at;
        at.position = position;
        return engine.OpenBookAt(path.c_str(), &at);
    }
    int Position() {
        BookEntry now;
        return engine.HasDocument() && engine.GetDocument()->GetCurrentEntry(now) ? now.position : -1;
    }
    bool HistoryFileExists() const { return FileExists(folder.Host("PagewrightHis.ini")); }
    bool SettingsFileExists() const { return FileExists(folder.Host("PagewrightSet.ini")); }
    // The history file as UTF-8 text ("" when there is none).
    std::string HistoryText() const {
        if (!HistoryFileExists()) return "";
        std::string bytes = folder.Read("PagewrightHis.ini");
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        return Utf16ToUtf8(text);
    }
    static bool FileExists(const std::string& host) { return GetFileAttributesW(HostPathToDevice(host).c_str()) != INVALID_FILE_ATTRIBUTES; }

    // The rows of the pop-up menu showing now, as text.
    static std::vector<std::u16string> MenuTexts() {
        std::vector<std::u16string> texts;
        if (auto* menu = Current<CPopMenuWnd>())
            for (const PopupMenuItem& row : menu->GetItems()) texts.push_back(row.text);
        return texts;
    }
    // Chooses the pop-up row with the text (by its command posted to the page).
    static void ChooseMenuRow(const std::u16string& text) {
        auto* menu = Current<CPopMenuWnd>();
        ASSERT_NE(menu, nullptr);
        const auto& rows = menu->GetItems();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].text != text) continue;
            RECT r = menu->GetRowRect(int(i)), window;
            menu->GetWindowRect(&window);
            int x = window.left + (r.left + r.right) / 2, y = window.top + (r.top + r.bottom) / 2;
            InputRouter::PenDown(x, y);
            InputRouter::PenUp(x, y);
            return;
        }
        ADD_FAILURE() << "no row " << Utf16ToUtf8(text);
    }
    // The text of the message box showing now, "" when none shows.
    static std::u16string MessageText() {
        auto* box = Current<CMsgBoxWnd>();
        return box ? box->GetText() : u"";
    }
    static void Command(CWnd* page, int id) { page->PostMessage(WM_COMMAND, WPARAM(id), 0); }
};

// A novel of numbered chapters: "第N章 ..." headings each followed by a paragraph.
inline std::u16string ChapterText(int chapters, const std::u16string& word = u"章") {
    static const char16_t* numbers[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十"};
    std::u16string text = u"序言。这是开头的一段话。\r\n";
    for (int i = 0; i < chapters; ++i) {
        text += u"第" + std::u16string(numbers[i % 10]) + word + u" 标题" + std::u16string(numbers[i % 10]) + u"\r\n";
        for (int line = 0; line < 8; ++line) text += u"山中岁月长，读书灯下人。故事在这里慢慢地展开。\r\n";
    }
    return text;
}

}  // namespace qmtest
