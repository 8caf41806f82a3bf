#pragma once
// A template: what the game makes copies of by reference (board items, flyers, effects, pop-ups,
// tutorial overlays). There is no editor, so a template is a builder that fills a fresh object
// with its placement, children and components. Templates are shared through TemplateRef; pools
// and caches tell two templates apart by identity, never by name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumidell {

namespace platform {
class GameObject;
class World;
}  // namespace platform

class Template {
 public:
  using Builder = std::function<void(platform::GameObject&)>;

  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }

  // A new object named `name`, the last child of `parent`, or a root of the scene being built
  // (else the active scene) when `parent` is null, filled by the builder. As with a scene, its
  // components wake together once the builder is done, so the builder may set their fields
  // after adding them; the copy is then active.
  platform::GameObject& Instantiate(platform::World& world, platform::GameObject* parent, std::string name) const;

 private:
  std::string name_;
  Builder build_;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, Template::Builder build) {
  return std::make_shared<const Template>(std::move(name), std::move(build));
}

// The packaged templates by path ("Tutorials/TutCoreLoop"). Registered on the World by whoever
// packages them; game code reads it from the world's services.
class ITemplateSource {
 public:
  virtual ~ITemplateSource() = default;
  // Null when the path holds none.
  virtual TemplateRef Load(std::string_view path) const = 0;
  // Every template below `folder` (any depth), in path order.
  virtual std::vector<TemplateRef> LoadAll(std::string_view folder) const = 0;
};

class TemplateLibrary final : public ITemplateSource {
 public:
  // A path given again replaces its template.
  void Add(std::string path, TemplateRef prefab) { templates_[std::move(path)] = std::move(prefab); }

  TemplateRef Load(std::string_view path) const override;
  std::vector<TemplateRef> LoadAll(std::string_view folder) const override;

 private:
  std::map<std::string, TemplateRef, std::less<>> templates_;
};

}  // namespace lumidell
