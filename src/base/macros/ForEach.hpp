#pragma once
// The one preprocessor loop of the tree: YUT_FOR_EACH(macro, fixed, a, b, c) expands to
// macro(fixed, a) macro(fixed, b) macro(fixed, c), for up to 256 items. The wire's field tables and
// the scene's field lists, enum names and component libraries are built with it.
//
//   #define NAME_ENTRY(Type, value) #value,
//   constexpr const char* kNames[] = {YUT_FOR_EACH(NAME_ENTRY, Mood, Calm, Angry)};  // {"Calm", "Angry",}
//
// Each level rescans its argument four times, so five levels give 4^4 = 256 expansions.
#define YUT_FOR_EACH(macro, fixed, ...) __VA_OPT__(YUT_FOR_EACH_EXPAND(YUT_FOR_EACH_HELPER(macro, fixed, __VA_ARGS__)))

#define YUT_FOR_EACH_PARENS ()
#define YUT_FOR_EACH_EXPAND(...) \
    YUT_FOR_EACH_EXPAND4(YUT_FOR_EACH_EXPAND4(YUT_FOR_EACH_EXPAND4(YUT_FOR_EACH_EXPAND4(__VA_ARGS__))))
#define YUT_FOR_EACH_EXPAND4(...) \
    YUT_FOR_EACH_EXPAND3(YUT_FOR_EACH_EXPAND3(YUT_FOR_EACH_EXPAND3(YUT_FOR_EACH_EXPAND3(__VA_ARGS__))))
#define YUT_FOR_EACH_EXPAND3(...) \
    YUT_FOR_EACH_EXPAND2(YUT_FOR_EACH_EXPAND2(YUT_FOR_EACH_EXPAND2(YUT_FOR_EACH_EXPAND2(__VA_ARGS__))))
#define YUT_FOR_EACH_EXPAND2(...) \
    YUT_FOR_EACH_EXPAND1(YUT_FOR_EACH_EXPAND1(YUT_FOR_EACH_EXPAND1(YUT_FOR_EACH_EXPAND1(__VA_ARGS__))))
#define YUT_FOR_EACH_EXPAND1(...) __VA_ARGS__
#define YUT_FOR_EACH_HELPER(macro, fixed, item, ...) \
    macro(fixed, item) __VA_OPT__(YUT_FOR_EACH_AGAIN YUT_FOR_EACH_PARENS(macro, fixed, __VA_ARGS__))
#define YUT_FOR_EACH_AGAIN() YUT_FOR_EACH_HELPER
