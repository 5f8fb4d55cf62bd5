#pragma once

namespace components {

// What a handler is told as its Sender: the window or the timer whose event it is.
class TObject {
public:
    virtual ~TObject() = default;

protected:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
};

} // namespace components
