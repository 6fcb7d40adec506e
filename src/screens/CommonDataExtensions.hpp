#pragma once
// Small data operations shared by screens: wiping the persisted settings, a bit-mask test, text
// repetition and an integer parse that never fails.
//
//   using Kestrane::Common::Extensions::CommonDataExtensions;
//   CommonDataExtensions::CheckBit(flags, kOwned | kWorn);   // every bit of the mask is set
//   CommonDataExtensions::ToInt(" 42 ");                     // 42; "4x" gives 0
#include <string>
#include <string_view>

namespace Kestrane::Common::Extensions {

class CommonDataExtensions {
public:
    // Deletes every entry of the persisted key-value settings store and saves it at once.
    static void ClearStoredSettings();

    // True when every bit set in checkValue is also set in baseValue (so a mask of 0 always holds).
    static bool CheckBit(int baseValue, int checkValue) { return (checkValue & ~baseValue) == 0; }

    // `text` repeatCount times; "" for a count of 0 or less.
    static std::string Repeat(std::string_view text, int repeatCount);

    // The text as a decimal 32-bit integer (an optional sign, white space around it allowed);
    // 0 when it is not such a number or does not fit.
    static int ToInt(std::string_view text);
};

}  // namespace Kestrane::Common::Extensions
