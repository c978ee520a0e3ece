#include "addin/block_page.h"

#include <algorithm>
#include <utility>

#include "util/number_text.h"
#include "util/text.h"

namespace {

constexpr char kHeading[] =
    "<body bgcolor=white><style><!--body{font-family:verdana,arial,sans-serif;}"
    "p,table,td{font-size:12pt;layer-background-color:#FFFFFF}"
    ".hi{font-size:12pt;color:#FFFFFF;background-color:#EE0000}//--></style>"
    "<h1 align='center'>BLOCKED!</h1><hr>";

constexpr char kGenericExplanation[] =
    "<p>The following URL is being blocked by a content filtering program for inappropriate "
    "content. If you feel this URL should not be blocked, please have the URL reviewed by the "
    "person in charge of this computer by entering the access control password.</p>";

constexpr char kFirmExplanation[] =
    "<p>The following URL is being blocked by Brandelmoor's content filtering program for "
    "inappropriate content. If you feel this URL should not be blocked, please report it to "
    "<a href='mailto:webfilter@brandelmoor.example'>webfilter@brandelmoor.example</a>.</p>";

// "aligh" is deliberate.
constexpr char kVerdictTable[] =
    "<table align=center cellpadding=1 cellspacing=1>"
    "<tr><td valign=top>URL:&nbsp;</td>"
    "<td aligh=left><span class='hi'>%URL%</span></td></tr>"
    "<tr><td valign=top>Category:&nbsp;</td>"
    "<td aligh=left><span class='hi'>%CATEGORY%</span></td></tr>"
    "<tr><td valign=top>Likelihood:&nbsp;</td>"
    "<td aligh=left><span class='hi'>%PERCENTS%%</span></td></tr></table>";

constexpr char kFirmLogo[] =
    "<hr><p align='center'><a href='http://www.brandelmoor.example/'>"
    "<img src='http://www.brandelmoor.example/logo.gif' alt='Brandelmoor' border=0></a></p>";

constexpr char kPolicyPage[] =
    "<body bgcolor='#FF0000' text='#FFFFFF'>"
    "<marquee behavior=alternate direction=right>"
    "<font face='Arial Black' size=7>Acceso <br>Bloqueado</font></marquee><br><br><br>"
    "<p align='center'><small>El contenido de este sitio infringe la pol&iacute;tica de la "
    "empresa.</small></p>"
    "<p align='center'><small>Si lo necesita por motivos de trabajo, comun&iacute;quese con la "
    "mesa de ayuda en los n&uacute;meros 555-0100 o 555-0199.</small></p></body>";

std::string EscapeHtml(std::string_view text) {
  std::string escaped = ReplaceAll(text, "&", "&amp;");
  for (const auto& [mark, entity] :
       {std::pair("<", "&lt;"), {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&#39;"}}) {
    escaped = ReplaceAll(escaped, mark, entity);
  }
  return escaped;
}

// In one pass, so that a placeholder inside an address stays part of the address.
std::string FillIn(std::string_view page, std::string_view url, std::string_view category,
                   int percent) {
  const std::pair<std::string_view, std::string> values[] = {
      {"%URL%", EscapeHtml(url)},
      {"%CATEGORY%", EscapeHtml(category)},
      {"%PERCENTS%", FormatUnsigned(percent)}};
  std::string html;
  while (!page.empty()) {
    const auto* const value =
        std::ranges::find_if(values, [&](const auto& v) { return page.starts_with(v.first); });
    const bool is_placeholder = value != std::end(values);
    html += is_placeholder ? value->second : page.substr(0, 1);
    page.remove_prefix(is_placeholder ? value->first.size() : 1);
  }
  return html;
}

std::string PageTemplate(std::string_view explanation, std::string_view footer) {
  return std::string(kHeading).append(explanation).append(kVerdictTable).append(footer) + "</body>";
}

}  // namespace

std::string BuildBlockPage(std::string_view url, std::string_view category, int percent) {
  return FillIn(PageTemplate(kGenericExplanation, ""), url, category, percent);
}

std::string BuildFirmBlockPage(std::string_view url, std::string_view category, int percent) {
  return FillIn(PageTemplate(kFirmExplanation, kFirmLogo), url, category, percent);
}

std::string BuildPolicyBlockPage() { return kPolicyPage; }
