#pragma once
// When a scene is the first of the run, its shown labels are created before the scene reads
// the save file, so they apply the fresh record's language. This re-applies the language to
// every label created so far once the record is loaded: order it right after the load. In a
// later scene the record already holds the saved language and this changes nothing.
#include "engine/core/Component.h"

class LoadedLanguage : public engine::Component {
  public:
    void start() override;
};
