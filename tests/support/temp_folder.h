#pragma once

#include <string>
#include <string_view>

// An empty folder that is removed with all that it holds.
class CTempFolder {
 public:
  CTempFolder();
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;
  ~CTempFolder();

  const std::string& Path() const { return path_; }
  std::string PathOf(std::string_view name) const;

  // Both return the path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  std::string MakeFolder(std::string_view name) const;

  std::string Read(std::string_view name) const;
  bool Has(std::string_view name) const;

 private:
  std::string path_;
};
