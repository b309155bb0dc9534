/*
 * Both ways in, by position and by path, end in OpenEntry, which drops the previous entry's book
 * before asking the lister for the next, so one entry book at most is held.
 */
#include "books/ContainerBook.h"

#include "books/Paths.h"

template <class Layout>
int CContainerBook<Layout>::Open(const WCHAR* path) {
    if (IsOpen()) Close();
    if (!path) return 0;
    std::u16string outer, inner;
    bool hasEntry = SplitArchivePath(path, outer, inner);
    if (!lister_->Open(outer.c_str())) return 0;
    if (hasEntry) return GoToEntry(inner.c_str());
    if (!lister_->Entries().empty()) return OpenEntry(0);
    Close();
    return 0;
}

template <class Layout>
int CContainerBook<Layout>::Close() {
    if (!IsOpen()) return 0;
    ReleaseEntryBook();
    lister_->Close();
    return 1;
}

template <class Layout>
int CContainerBook<Layout>::GoToEntry(const WCHAR* path) {
    if (!lister_->IsOpen() || !path) return 0;
    // FindEntry gives -1 for an unknown path, and OpenEntry refuses that before touching the
    // current book, so a failed lookup leaves the open entry as it was.
    return OpenEntry(lister_->FindEntry(path));
}

template <class Layout>
int CContainerBook<Layout>::OpenEntry(int index) {
    if (index < 0 || size_t(index) >= lister_->Entries().size()) return 0;
    // ReleaseEntryBook deletes only an owned book, so one that is merely borrowed has to be closed
    // here.
    if (entryBook_) entryBook_->Close();
    ReleaseEntryBook();
    entryBook_ = lister_->GetEntryBook(index);
    return IsOpen();
}

template <class Layout>
void CContainerBook<Layout>::ReleaseEntryBook() {
    if (entryBook_ && ownsEntryBook_) delete entryBook_;
    entryBook_ = nullptr;
}

template class CContainerBook<CTextLayoutBook>;
template class CContainerBook<CPictureLayoutBook>;

void CArchiveBook::ResolveLink(std::u16string& path, const LinkRecord& link) {
    if (Text())
        Text()->ResolveLink(path, link);
    else
        path.clear();
}
