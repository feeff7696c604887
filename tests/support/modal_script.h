#pragma once
// A TModalScript for GoogleTest: installed as the modal runner for its life;
// when it ends, every unexpected modal and every expected modal that was not
// shown fails the running test.
//
//   ScopedModalScript modals;
//   modals.Dialog("ASPECT", IDOK, [](TDialog& d) { d.TypeText(115, "3"); })
//         .Message("X and Y must be a whole number between 1 and 20", IDOK);
//   window.ChooseMenuItem(814);
#include <gtest/gtest.h>

#include "platform/modal_script.h"

namespace lw::test {

class ScopedModalScript : public TModalScript {
public:
    ScopedModalScript() : scope_(*this) {}
    ~ScopedModalScript() override {
        for (const std::string& f : Failures())
            ADD_FAILURE() << f;
        for (const std::string& p : Pending())
            ADD_FAILURE() << p;
    }
    ScopedModalScript(const ScopedModalScript&) = delete;
    ScopedModalScript& operator=(const ScopedModalScript&) = delete;

private:
    TModalRunnerScope scope_;
};

} // namespace lw::test
