/*
 * Select does the central work: it copies one entry's state into the fields that the accessors
 * read, namely the text encoded as GBK, the links, the full path and a read position of 0. Open
 * and GoToEntry both go through Select, and Read, Seek and Tell then work on the bytes it left.
 * The first entry's name alone decides whether the book is a container or a plain file, so a book
 * needs at least one entry before its methods are called.
 */
#pragma once
// A text book made up by a test: a container of entries (or a single file) held in
// memory, GBK text, links and anchors, so that entries and links can be followed
// without an archive or HTML reader.

#include <map>
#include <string>
#include <vector>

#include "books/Book.h"
#include "support/IconvText.h"
#include "books/Paths.h"

namespace qmtest {

struct FakeEntry {
    std::u16string name;  // empty for a plain file
    std::u16string text;
    LinkMap links;
};

struct FakeBookSpec {
    std::vector<FakeEntry> entries;
    std::u16string typeName = u"ZIP";
};

class FakeBook : public CTextLayoutBook {
public:
    FakeBook(std::u16string file, FakeBookSpec spec) : file_(std::move(file)), spec_(std::move(spec)) {
        // Reads spec_ and not the parameter, which has been moved from by now. One contents entry
        // is added per spec entry in the same order, so current_ indexes both lists.
        for (const FakeEntry& e : spec_.entries) contents_.emplace_back(e.name, e.name, BYTE(1), BYTE(1));
    }
    // The book owns the codec. The first successful Open creates it, later ones reuse it and Close
    // keeps it, so the pointer from GetCodec stays good as long as the book lives.
    ~FakeBook() override { delete codec_; }

    int Open(const WCHAR* path) override {
        std::u16string outer, inner;
        // A path that does not split names the book without an entry. A container then starts at
        // its first entry; for a plain file the name does not matter, as Select ignores it.
        if (!SplitArchivePath(path, outer, inner)) inner = IsContainer() ? spec_.entries.front().name : u"";
        if (!StrEqualNoCase(outer.c_str(), file_.c_str())) return 0;
        // Select changes nothing when it fails, so an unknown entry leaves the current one, and
        // the open state, as they were.
        if (!Select(inner)) return 0;
        if (!codec_) codec_ = CreateTextCodec(kEncodingCodePage);
        open_ = true;
        return 1;
    }
    // Returns whether the book was open. Only the flag changes: text, position and codec stay.
    int Close() override {
        bool was = open_;
        open_ = false;
        return was;
    }
    int IsOpen() const override { return open_; }
    DWORD GetSize() const override { return DWORD(bytes_.size()); }
    const WCHAR* GetPath() const override { return path_.c_str(); }
    const WCHAR* GetArchivePath() const override { return IsContainer() ? file_.c_str() : nullptr; }
    int HasContents() const override { return IsContainer(); }
    TocList* GetContents() override { return IsContainer() ? &contents_ : nullptr; }
    const TocEntry* GetCurrentEntry() override { return IsContainer() ? &contents_[size_t(current_)] : nullptr; }
    const TocEntry* GetPrevEntry() override { return current_ > 0 ? &contents_[size_t(current_ - 1)] : nullptr; }
    const TocEntry* GetNextEntry() override {
        return current_ + 1 < int(contents_.size()) ? &contents_[size_t(current_ + 1)] : nullptr;
    }
    // In a plain file this succeeds whatever the name and goes back to the start of the text.
    int GoToEntry(const WCHAR* path) override { return Select(path); }
    int HasEntry(const WCHAR* path) override { return IndexOf(path) >= 0; }
    const WCHAR* GetTypeName() const override { return spec_.typeName.c_str(); }
    DWORD GetLength() const override { return DWORD(bytes_.size()); }
    DWORD Seek(DWORD position) override {
        // A position at or past the end is ignored: with 10 bytes, Seek(10) leaves Tell as it was.
        // The result is the length, not the new position.
        if (position < bytes_.size()) position_ = position;
        return GetLength();
    }
    DWORD Tell() const override { return position_; }
    CTextCodec* GetCodec() const override { return codec_; }
    DWORD Read(void* buffer, DWORD count) override {
        // The subtraction cannot wrap, because position_ never exceeds the size: Seek stays below
        // it, Read stops at it and Select resets to 0. With 10 bytes, a read of 16 at position 8
        // gives 2.
        DWORD n = std::min<DWORD>(count, DWORD(bytes_.size()) - position_);
        std::copy_n(bytes_.data() + position_, n, static_cast<char*>(buffer));
        position_ += n;
        return n;
    }
    int UsesSavedChapters() const override { return 1; }
    const std::vector<BookEntry>* GetChapters() const override { return nullptr; }
    LinkMap* GetLinkMap() override { return links_.empty() ? nullptr : &links_; }
    // A target's path part names another entry of the container, or another file.
    void ResolveLink(std::u16string& out, const LinkRecord& link) override {
        // Cuts off the anchor: "b.htm#top" gives "b.htm". Without a '#', find returns npos and the
        // whole target is kept.
        std::string part = link.target.substr(0, link.target.find('#'));
        std::u16string name(part.begin(), part.end());
        // In a container an unknown entry gives an empty path; a plain file passes the name on
        // unchecked.
        out = IsContainer() ? (IndexOf(name.c_str()) >= 0 ? JoinArchivePath(file_, name) : u"") : name;
    }

private:
    bool IsContainer() const { return !spec_.entries.front().name.empty(); }
    int IndexOf(const WCHAR* name) const {
        for (size_t i = 0; i < spec_.entries.size(); ++i)
            if (StrEqualNoCase(spec_.entries[i].name.c_str(), name)) return int(i);
        return -1;
    }
    bool Select(const std::u16string& name) {
        int i = IsContainer() ? IndexOf(name.c_str()) : 0;
        if (i < 0) return false;
        current_ = i;
        const FakeEntry& e = spec_.entries[size_t(i)];
        // Sizes and positions therefore count GBK bytes, two for a Chinese character, and not
        // UTF-16 units.
        bytes_ = IconvEncode("GBK", e.text);
        links_ = e.links;
        path_ = IsContainer() ? JoinArchivePath(file_, e.name) : file_;
        position_ = 0;
        return true;
    }

    std::u16string file_;
    FakeBookSpec spec_;
    TocList contents_;
    int current_ = 0;
    std::string bytes_;
    LinkMap links_;
    std::u16string path_;
    DWORD position_ = 0;
    CTextCodec* codec_ = nullptr;
    bool open_ = false;
};

inline LinkRecord Link(uint32_t start, uint32_t end, const std::string& target, const std::string& name = "") {
    LinkRecord link(start, end);
    link.target = target;
    link.name = name;
    return link;
}

}  // namespace qmtest
