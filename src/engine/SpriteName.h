#pragma once
// A sprite's name, interned: the same text is one string shared for the program's life, so a
// name held per cell of a big map costs a pointer, and copying one costs nothing. Reads as
// the std::string it names.
#include <ostream>
#include <string>

namespace eng {

class SpriteName {
public:
    SpriteName() = default;
    // Implicit, so that a name is given as text: data.sprite = "earth".
    SpriteName(const std::string& name);  // NOLINT(google-explicit-constructor)
    SpriteName(const char* name);         // NOLINT(google-explicit-constructor)

    const std::string& str() const { return _name ? *_name : Empty(); }
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
    bool empty() const { return _name == nullptr; }

    bool operator==(const SpriteName& other) const { return _name == other._name; }
    friend bool operator==(const SpriteName& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SpriteName& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& os, const SpriteName& n) { return os << n.str(); }

private:
    static const std::string& Empty();
    const std::string* _name = nullptr;  // null: the empty name
};

}  // namespace eng
