#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CMetaElement {
  std::wstring name;
  std::wstring content;
};

// What a page's body shows. No script runs and no style sheet applies.
struct CHtmlBody {
  std::wstring element = L"body";         // Or "frameset", for a page of frames.
  std::wstring text;                      // A line for each block, with CR LF between the lines.
  std::wstring background;                // The address of the background image.
  std::vector<std::wstring> image_texts;  // One for each image; it may be empty.
  std::vector<std::wstring> frame_addresses;  // Of frames and inline frames, as written.
};

struct CHtmlPage {
  std::wstring title;
  std::wstring charset;
  std::wstring base_address;
  std::vector<CMetaElement> meta_elements;
  CHtmlBody body;
};

// The character set is the one that the HTML declares, as it spells it, or empty.
CHtmlPage ParseHtml(std::wstring_view html);

// The character set is that of a byte order mark, else the declared one, else "windows-1252".
CHtmlPage ReadHtml(std::string_view bytes);
