/*
 * Stores a page in the cache and reads it back. The file has no field names, so loading must
 * follow the order of saving: address, character set, attributes, texts, unique texts. Loading
 * fills a separate page and moves it into place last, so a failure midway leaves this one with
 * just its address.
 */
#include "classifier/archive.h"
#include "classifier/data_folder.h"
#include "classifier/page_document.h"

namespace {

void WriteTexts(CArchiveWriter& archive, const CStringList& texts) {
  archive.WriteCount(texts.size());
  for (const std::string& text : texts) archive.WriteString(text);
}

CStringList ReadTexts(CArchiveReader& archive) {
  CStringList texts;
  // The count includes empty texts, so a skipped one must still use up its turn.
  for (size_t left = archive.ReadCount(); left > 0; --left) {
    if (const auto text = archive.ReadString(); !text.empty()) texts.emplace_back(text);
  }
  return texts;
}

}  // namespace

bool CPageDocument::SaveToFile(std::string_view cache_folder) const {
  CArchiveWriter archive;
  archive.WriteString(url_);
  archive.WriteString(charset_);
  archive.WriteCount(attributes_.size());
  for (const auto& [key, value] : attributes_) {
    archive.WriteString(key);
    archive.WriteString(value);
  }
  WriteTexts(archive, texts_);
  WriteTexts(archive, unique_texts_);
  return archive.Save(PageFileName(url_, cache_folder));
}

bool CPageDocument::LoadFromFile(std::string_view cache_folder) {
  Reset();
  auto archive = CArchiveReader::Open(PageFileName(url_, cache_folder));
  if (!archive) return false;

  CPageDocument page(url_);
  const std::string stored_url(archive->ReadString());
  page.charset_ = archive->ReadString();
  for (size_t left = archive->ReadCount(); left > 0; --left) {
    // Read in a statement of its own, because two reads within one call's arguments could happen
    // in either order.
    const std::string_view key = archive->ReadString();
    page.SetAttribute(key, archive->ReadString());
  }
  page.texts_ = ReadTexts(*archive);
  page.unique_texts_ = ReadTexts(*archive);
  // Another address whose name is the same file's: a damaged file throws all the same.
  if (stored_url != url_) return false;
  // The words are not in the file, so they are collected anew from the attributes and texts.
  page.BuildTokenList();
  *this = std::move(page);
  return true;
}
