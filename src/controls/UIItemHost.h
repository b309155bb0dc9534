#pragma once
// What an item control talks to: the panel that holds it, repaints it, sends its
// command to the page and scrolls.

class IUIItem;

class IUIItemHost {
public:
    virtual ~IUIItemHost() = default;
    virtual void InvalidateItem(IUIItem* item, bool updateNow) = 0;
    // Posts the item's command to the page.
    virtual void OnItemCommand(IUIItem* item) = 0;
    virtual void ScrollTo(int offset) = 0;
};
