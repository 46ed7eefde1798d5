#pragma once
// Scene files to objects, and copies of templates. A scene file lists objects and components:
//
//   { "objects": [
//       { "id": 1, "name": "Wallet", "parent": null, "active": true, "tag": "NoTag",
//         "layer": 0, "template": false,
//         "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0.5, 0.5],
//                   "size": [300, 80], "position": [160, -60] },
//         "components": [ { "type": "CashManager", "enabled": true,
//                           "fields": { "currentCashText": 2, "value": 10 } } ] } ] }
//
// A reference is the id of an object in the same file (or null); a field that wants a component
// takes that object's component of the field's type. Every error names the file, the object
// and the field, and the load builds nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/SceneObject.h"

namespace bt {

class World;

class SceneLoader {
  public:
    static bool ReadSceneFile(const std::string& name, std::string& text, std::string& error);
    static bool Build(World& world, const std::string& source, std::string_view json,
                      std::vector<std::unique_ptr<SceneObject>>& out, std::string& error);
    static SceneObject* CloneHierarchy(World& world, const SceneObject& original,
                                       std::vector<std::unique_ptr<SceneObject>>& out,
                                       std::string& error);

  private:
    static bool BuildChecked(World& world, const std::string& source, std::string_view json,
                             std::vector<std::unique_ptr<SceneObject>>& out, std::string& error);
};

}  // namespace bt
