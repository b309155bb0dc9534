/*
 * Maps the ids of the named reader functions to the Chinese captions shown for them, by position
 * in one table.
 */
#include "engine/ReaderFunction.h"

namespace {

// The names of functions 114..143, in order.
const WCHAR* const kCommandNames[] = {
    u"书  签  管  理", u"全  文  查  找", u"退  出  系  统", u"快  捷  设  置", u"添  加  书  签",
    u"上  一  文  件", u"下  一  文  件", u"系  统  菜  单", u"自  动  滚  屏", u"打  开  书  籍",
    u"最  近  阅  读", u"章  节  书  目", u"装  载  主  题", u"显  示  桌  面", u"滚  动  减  速",
    u"滚  动  加  速", u"显  示  下  屏", u"显  示  上  屏", u"快  速  定  位", u"旋  转  屏  幕",
    u"切  换  全  屏", u"后  一  章  节", u"前  一  章  节", u"向  后  导  航", u"向  前  导  航",
    u"放  大  图  片", u"缩  小  图  片", u"左  旋  图  片", u"右  旋  图  片", u"适  应  模  式",
};
// Here 143 - 114 + 1 = 30 names; adding a function without its name stops the build.
static_assert(sizeof kCommandNames / sizeof kCommandNames[0] == kLastReaderFunction - kFirstNamedFunction + 1,
              "one name for every named function");

}  // namespace

// Id 114 gives index 0 and 143 gives 29; the range check keeps 112 out.
const WCHAR* GetCommandName(int id) { return IsReaderFunctionId(id) ? kCommandNames[id - kFirstNamedFunction] : nullptr; }
