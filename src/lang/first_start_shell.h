// FirstStartShell: what the first start asks of the interface shell: place the
// intro once a language is chosen, and open the manual once the intro is over.
#pragma once

namespace cavetap {

class FirstStartShell {
 public:
  virtual void PlayIntro() = 0;
  virtual void ToggleManual() = 0;

 protected:
  ~FirstStartShell() = default;
};

}  // namespace cavetap
