#pragma once

namespace kestavel {

// A tick box or radio button as a command reads it. Window thread only.
class CheckBox {
  public:
    virtual ~CheckBox() = default;
    virtual bool isChecked() const = 0;
};

}  // namespace kestavel
