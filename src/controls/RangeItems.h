#pragma once
// Items that hold a value in a range: the slider with arrows at both ends, the arrow
// choice (a slider showing a text instead of its track) and the captioned slider of the
// settings pages. Left and Right step the value; the pen sets it from the track.

#include <string>

#include "controls/UIItem.h"

class CRangeItem : public CUIItem {
public:
    void SetRange(int minimum, int maximum);
    int GetMin() const { return min; }
    int GetMax() const { return max; }
    // Stored clamped into the range.
    void SetValue(int v);
    // The value clamped into the range (a later SetRange may have left it outside).
    int GetValue();
    void SetStep(int newStep) { step = newStep; }
    int GetStep() const { return step; }

    // Each sets the value from the pen's place on the track.
    void OnMouseDown(POINT pt) override { SetValueFromPen(pt); }
    void OnMouseUp(POINT pt) override { SetValueFromPen(pt); }
    void OnMouseMove(POINT pt) override { SetValueFromPen(pt); }
    // Left and Right step the value and report it; both are consumed even at the ends.
    bool OnKeyUp(UINT vk) override;
    bool OnKeyDown(UINT vk) override;

    virtual void GetTrackRect(RECT* out) = 0;
    // The progress pictures over the track, the front one up to the value.
    virtual void DrawTrack(HDC dc);

protected:
    void SetValueFromPen(POINT pt);
    int Clamped(int v) const;

    int min = 0;
    int max = 100;
    int value = 0;
    int step = 1;
};

class CSliderItem : public CRangeItem {
public:
    CSliderItem();
    void Draw(HDC dc, const RECT* clip, int scrollY) override;
    // The arrows step the value; elsewhere the track rule.
    void OnMouseDown(POINT pt) override;
    void GetTrackRect(RECT* out) override;
    // The arrow triangle (closed: the fourth point repeats the first); returns its size.
    int GetArrowPolygon(POINT out[4], bool left);

protected:
    int ArrowSize() const;
    int ArrowTop() const;
    void DrawArrows(HDC dc);

    float arrowRatio = 0.3f;
    int margin;
};

class CArrowChoiceItem : public CSliderItem {
public:
    void SetText(const std::u16string& newText) { text = newText; }
    const std::u16string& GetText() const { return text; }
    void Draw(HDC dc, const RECT* clip, int scrollY) override;
    void OnMouseDown(POINT) override {}
    // The left half steps down, the right half up.
    void OnMouseUp(POINT pt) override;
    void OnMouseMove(POINT) override {}

protected:
    std::u16string text;
};

class CCaptionSliderItem : public CRangeItem {
public:
    void SetCaption(const std::u16string& text) { caption = text; }
    void SetValueText(const std::u16string& text) { valueText = text; }
    const std::u16string& GetValueText() const { return valueText; }
    void Draw(HDC dc, const RECT* clip, int scrollY) override;
    void GetTrackRect(RECT* out) override;

protected:
    std::u16string caption;
    std::u16string valueText;
};
