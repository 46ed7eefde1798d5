#pragma once
// Object templates kept outside any scene: assets/prefabs/NAME.json, in the scene file format.
// Instantiate builds a fresh copy and hands it to the world, awake and enabled like objects of
// a scene load. The sound player of the race menus is made this way on first use.

#include <string>
#include <string_view>

namespace bt {

class World;
class SceneObject;
class Transform;

class Prefabs {
  public:
    // The first root object of the copy, or null after logging what is wrong with the file.
    static SceneObject* Instantiate(World& world, std::string_view name,
                                    Transform* parent = nullptr);
    // Reads (and keeps) the file's text; false with `error` naming the file.
    static bool ReadPrefab(std::string_view name, std::string& text, std::string& error);
    static void Clear();  // forgets every file read
};

}  // namespace bt
