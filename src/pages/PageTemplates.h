#pragma once
// The empty full-screen frames (templates by id) the pages are built on, known by their
// numbers alone since many pages share one: rows of resources/DialogFrames.cpp.

enum PageTemplate : unsigned {
    kPageTemplate201 = 201,
    kPageTemplate202 = 202,
    kPageTemplate203 = 203,
    kPageTemplate204 = 204,
    kPageTemplate205 = 205,
    // The search bar, with its text box.
    kPageTemplate208 = 208,
    kPageTemplate209 = 209,
    kPageTemplate210 = 210,
    // The splash page, the main menu and the hubs.
    kPageTemplate211 = 211,
    // The CHM contents, with its tree.
    kPageTemplate212 = 212,
};
