// A signal from one thread to another that a wait is called off, as a
// descriptor that poll watches together with what the wait is for.
#pragma once

namespace zel::lsp {

class CallOff {
public:
    CallOff();
    ~CallOff();
    CallOff(const CallOff &) = delete;
    CallOff &operator=(const CallOff &) = delete;

    // Readable from the first Raise until Clear.
    int Descriptor() const { return descriptor_; }
    void Raise();
    void Clear();

private:
    int descriptor_;
};

} // namespace zel::lsp
