#pragma once
// An input form that submits through the web API.

namespace Kestrane::Network {

class INetworkForm {
public:
    virtual ~INetworkForm() = default;
    // Whether the form's input is acceptable.
    virtual bool Validate() = 0;
    // Empties the inputs.
    virtual void Clear() = 0;
    // Sends the form.
    virtual void Submit() = 0;
};

}  // namespace Kestrane::Network
