#include "addin/block_page.h"

#include "tests/support/test.h"

TEST_CASE("The block page names the address, the category and the likelihood") {
  CHECK(BuildBlockPage("http://a.example/", "Video Games", 87) ==
        "<body bgcolor=white><style><!--body{font-family:verdana,arial,sans-serif;}"
        "p,table,td{font-size:12pt;layer-background-color:#FFFFFF}"
        ".hi{font-size:12pt;color:#FFFFFF;background-color:#EE0000}//--></style><h1 "
        "align='center'>BLOCKED!</h1><hr><p>The following URL is being blocked by a content "
        "filtering program for inappropriate content. If you feel this URL should not be "
        "blocked, please have the URL reviewed by the person in charge of this computer by "
        "entering the access control password.</p><table align=center cellpadding=1 "
        "cellspacing=1><tr><td valign=top>URL:&nbsp;</td><td aligh=left><span class='hi'>"
        "http://a.example/</span></td></tr><tr><td valign=top>Category:&nbsp;</td><td aligh=left>"
        "<span class='hi'>Video Games</span></td></tr><tr><td valign=top>Likelihood:&nbsp;</td>"
        "<td aligh=left><span class='hi'>87%</span></td></tr></table></body>");
}

TEST_CASE("An address or a category cannot add markup or placeholders to a block page") {
  for (const auto build : {BuildBlockPage, BuildFirmBlockPage}) {
    const std::string html = build("http://a/?<script>'\"&lt;%CATEGORY%", "<b>%PERCENTS%", 9);
    for (const char* field : {">http://a/?&lt;script&gt;&#39;&quot;&amp;lt;%CATEGORY%<",
                              ">&lt;b&gt;%PERCENTS%<", ">9%<"}) {
      CHECK_MESSAGE(html.find(field) != std::string::npos, field);
    }
  }
}
