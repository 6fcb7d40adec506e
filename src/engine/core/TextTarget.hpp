#pragma once
// Anything that shows a text: UI texts and labels implement it, so localized texts and other
// writers can set the text of whatever shows it without knowing its type. Texts are UTF-8.
#include <string>

namespace engine {

class ITextTarget {
public:
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;

protected:
    ~ITextTarget() = default;
};

}  // namespace engine
