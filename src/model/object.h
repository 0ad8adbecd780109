#pragma once

namespace pk {

// The common root of the model's entities, so that tables can hold classes or
// teachers in one list and the owner's dimension says which.
class TObject {
public:
    TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    virtual ~TObject() = default;
};

} // namespace pk
