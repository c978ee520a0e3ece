#include "bayesnet/model/model.h"

#include "bayesnet/model/evidence_scope.h"
#include "bayesnet/model/model_list.h"
#include "tests/bayesnet/network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

namespace {

std::string FormOf(const CNetwork& net, std::string_view text) {
  std::string forms;
  if (const auto key = net.ParseKey(text)) forms += "key " + key->ToString();
  if (const auto query = net.ParseProbabilityQuery(text)) forms += "query " + query->ToString();
  if (const auto family = net.ParseFamily(text)) forms += "family " + family->ToString();
  return forms;
}

}  // namespace

TEST_CASE("A second variable takes a name over, unless the first is to be reused") {
  CBayesNetModel model;
  const CVariable* first = model.AddVariable("X");
  CHECK(model.AddVariable("X", {.reuse = true}) == first);
  const CVariable* second = model.AddVariable("X");
  CHECK(second->GetIndex() == 1);
  CHECK(model.FindVariable("X") == second);
  CHECK(model.GetListedVariableCount() == 2);
  CHECK(model.GetVariableNames() == CStringList{"X"});
}

TEST_CASE("Variables and states are found by name") {
  CNetwork net("Rain>Wet Lone");
  const CState& odd = net["Rain"].AddState("a=b");
  CHECK(net.FindState("Rain=a=b") == &odd);
  CHECK(net.FindState("Rain") == nullptr);
  CHECK(net.FindVariable("rain") == nullptr);
  CHECK(net.FindConnectedVariableNoCase("RAIN") == &net["Rain"]);
  CHECK(net.FindConnectedVariableNoCase("Lone") == nullptr);
  CHECK(net.FindConnectedVariable("Lone") == nullptr);
  CHECK(net.FindUnconnectedVariable("Lone") == &net["Lone"]);

  CVariable* found = &net["Wet"];
  CHECK_FALSE(net.TryGetVariable("Dry", found));
  CHECK(found == &net["Wet"]);
  CHECK_FALSE(net.LookupVariable("Dry", found));
  CHECK(found == nullptr);
}

TEST_CASE("A checked arc is neither doubled nor closes a cycle, and a refusal still modifies") {
  CNetwork net("A>B>C");
  CVariable* a = &net["A"];
  const std::pair<CVariable*, CVariable*> kRefused[] = {
      {a, &net["B"]}, {&net["C"], a}, {a, a}, {a, nullptr}, {nullptr, a}};
  for (const auto& arc : kRefused) {
    net.ClearModified();
    CHECK_FALSE(net.AddArc(arc.first, arc.second));
    CHECK(net.IsModified());
    CHECK_FALSE(net.AddArcFirst(arc.first, arc.second));
  }
  CHECK(net.AddArcFirst(a, &net["C"]));
  CHECK(net["C"].GetParents().ToString() == "A,B");
  CHECK(a->GetChildren().ToString() == "C,B");

  const int tag = 0;
  CHECK(net.AddArc(&net["C"], a, &tag));
  CHECK_FALSE(net.RemoveArc(&net["C"], a));
  CHECK(net.RemoveArc(&net["C"], a, &tag));
}

TEST_CASE("A variable is connected exactly while it has an arc") {
  CNetwork net("A B C D C>B A>B");
  CHECK(net.GetConnectedVariables().ToString() == "C,B,A");
  CHECK(net.GetRootVariables().ToString() == "C,A");
  CHECK_FALSE(net.RemoveArc(&net["B"], &net["C"]));
  CHECK(net.RemoveArc(&net["C"], &net["B"]));
  CHECK(net.GetUnconnectedVariables().ToString() == "D,C");
  net.ClearArcs();
  CHECK(net.GetUnconnectedVariables().ToString() == "D,C,B,A");
  CHECK(net.GetConnectedCount() == 0);
  CHECK_FALSE(net["B"].HasArcs());
}

TEST_CASE("Nothing is left pointing at a removed variable") {
  CNetwork net("A>B X");
  net.Set("p(A|X=0)", {0.5, 0.5});
  net.AddUndirectedLink(&net["A"], &net["X"]);
  REQUIRE(net.ParseTiers(net.GetTiers(), {"!X,A", "B,X"}));
  CCaseTable& cases = net.BuildCaseTable(&net.GetTiers());
  cases.AddRecord({0, 1, 1}, 2);
  cases.AddRecord({1, 1, 1}, 3);
  cases.ResetExpectedTable().AddRecord({0, 0, 1}, 1);

  CHECK(net.RemoveVariable("X"));
  CHECK_FALSE(net.RemoveVariable("X"));
  CHECK_FALSE(net.HasGivenProbabilityMentioning(&net["A"]));
  CHECK_FALSE(net["A"].HasLinks());
  CHECK(CBayesNetModel::TiersToText(net.GetTiers()) == CStringList{"A", "B"});
  CHECK(net.GetTiers().GetFixedVariables().empty());
  CHECK(cases.GetColumns().ToString() == "A,B");
  CHECK(IsNear(cases.GetWeights(), {5}));
  CHECK(IsNear(net.EstimateConditional(net.Query("p(A|B=1)"))->counts, {1, 5}));
  CHECK(net.Add("Y").GetIndex() == 3);
}

TEST_CASE("A removed variable leaves the lists of the others, also where only they record it") {
  CNetwork net("A>B C>B");
  SUBCASE("a parent that its child still lists") {
    net["A"].RemoveChildRelation(net["B"]);
    net.UpdateConnection(&net["A"]);
    CHECK(net.RemoveVariable("A"));
    CHECK(net["B"].GetParents().ToString() == "C");
    CHECK(net.GetConnectedVariables().ToString() == "B,C");
    CHECK(net.ParameterCount() == 6);
  }
  SUBCASE("a child that its parents still list") {
    net["B"].RemoveParentRelation(net["A"]);
    net["B"].RemoveParentRelation(net["C"]);
    net.UpdateConnection(&net["B"]);
    CHECK(net.RemoveVariable("B"));
    CHECK(net["A"].GetChildren().empty());
    CHECK(net["C"].GetChildren().empty());
    CHECK(net.GetConnectedCount() == 0);
    CHECK(net.GetUnconnectedVariables().ToString() == "A,C");
  }
}

TEST_CASE("A variable with an arc cannot be removed, even while it is hard-observed") {
  CNetwork net("A>B");
  CHECK_FALSE(net.RemoveVariable("A"));
  CHECK_FALSE(net.RemoveVariable("B"));
  net["B"].SetObserved(net.FindState("B=0"));
  CHECK_FALSE(net.RemoveVariable("B"));
}

TEST_CASE("A hard-observed variable gets back no parent that was removed") {
  CNetwork net("A>B>C");
  CVariable& b = net["B"];
  b.SetObserved(net.FindState("B=0"));
  std::string parents;
  SUBCASE("its arcs were cleared while it was unconnected") {
    net.RemoveArc(&b, &net["C"]);
    net.ClearArcs();
    parents = "C";
  }
  SUBCASE("the parent let go of it") {
    net["A"].RemoveChildRelation(b);
    net.UpdateConnection(&net["A"]);
    parents = "";
  }
  CHECK(net.RemoveVariable("A"));
  net.AddArc(&net["C"], &b);
  net.RestoreObservedVariables();
  CHECK(b.GetParents().ToString() == parents);
  CHECK(net.ParameterCount() == 6);
}

TEST_CASE("An arc to a hard-observed variable can be taken back, whenever it was added") {
  CNetwork net("A>B C");
  CVariable& b = net["B"];
  b.SetObserved(net.FindState("B=0"));
  REQUIRE(net.AddArc(&net["C"], &b));
  CHECK(b.GetParentsSetAside().ToString() == "A,C");
  CHECK(net.RemoveArc(&net["C"], &b));
  CHECK(net.GetUnconnectedVariables().ToString() == "B,C");
  CHECK(net.RemoveArc(&net["A"], &b));
  CHECK_FALSE(net.RemoveArc(&net["A"], &b));
  CHECK(net.GetConnectedCount() == 0);
  CHECK(net.RemoveVariable("A"));
  net.RestoreObservedVariables();
  CHECK(b.GetParents().empty());
  CHECK(b.GetEvidenceText() == "B");
}

TEST_CASE("An observation ends also for a variable that lost its connection meanwhile") {
  CNetwork net("A>B>C");
  CVariable& b = net["B"];
  b.SetObserved(net.FindState("B=0"));
  net.RemoveArc(&b, &net["C"]);
  REQUIRE_FALSE(net.IsConnected(&b));
  net.RestoreObservedVariables();
  CHECK(b.GetParents().ToString() == "A");
  CHECK(net.GetConnectedVariables().ToString() == "A,B");
}

TEST_CASE("An observation that outlived the clearing of the arcs still ends") {
  CNetwork net("A>B>C");
  CVariable& b = net["B"];
  b.SetObserved(net.FindState("B=0"));
  SUBCASE("connected") {}
  SUBCASE("unconnected") { net.RemoveArc(&b, &net["C"]); }
  net.ClearArcs();
  CHECK(b.GetEvidenceText() == "B=0");
  net.AddArc(&net["C"], &b);
  net.RestoreObservedVariables();
  CHECK(b.GetEvidenceText() == "B");
  CHECK(b.GetParents().ToString() == "C");
  b.SetEvidenceState(net.FindState("B=1"));
  CHECK(b.GetEvidenceText() == "B=1");
}

TEST_CASE("Starting a model afresh keeps only its parent limits") {
  CNetwork net("A>B");
  net.GetTiers().SetParentLimits({.ordinary = 2});
  net.ParseTiers(net.GetTiers(), {"!A"});
  net.BuildCaseTable();
  net.SetDataSource({.file_name = "data.csv"});

  const CLogCapture log;
  net.Init({.name = "Weather", .description = "autumn", .data_folder = "C:\\data"});
  CHECK(log.Lines() == CStringList{"Welcome to Bayesian Network Model in autumn"});
  CHECK(net.GetFilePath("x.csv") == "C:\\data\\x.csv");
  CHECK(net.FindVariable("A") == nullptr);
  CHECK_FALSE(net.HasCaseTable());
  CHECK(net.GetDataSource().file_name.empty());
  CHECK(net.GetTiers().empty());
  CHECK(net.GetTiers().GetFixedVariables().empty());
  CHECK(net.GetTiers().GetParentLimits().ordinary == 2);
  CHECK(net.Add("C").GetIndex() == 0);
}

TEST_CASE("A scope's evidence is the only evidence, and does not outlive it") {
  CNetwork net("A>B C");
  net.SetEvidence(net.States("A=0"));
  {
    const CEvidenceScope scope(net, net.States("B=1,B=0,C=0"));
    CHECK(net["B"].GetFamily().ToString() == "p(B=1|A)");
    CHECK_FALSE(net["C"].HasEvidence());
  }
  CHECK(net["B"].GetFamily().ToString() == "p(B|A)");
}

TEST_CASE("A probability text is read in exactly one form, or in none") {
  const CNetwork net("X Y Z");
  const std::pair<std::string_view, std::string_view> kCases[] = {
      {"p(X=0|Y=1)", "key p(X=0|Y=1)"},
      {"p(X=0|)", "key p(X=0)"},
      {"P(X|Y=1,,Z=0)", "query p(X=0,1|Y=1,Z=0)"},
      {"p(X)", "query p(X=0,1)"},
      {"p(X|Y,Z)", "family p(X|Y,Z)"},
  };
  for (const auto& test : kCases) CHECK(FormOf(net, test.first) == test.second);
  for (const char* text : {"", "p", "p()", "q(X)", "(p)(X)", "p(W)", "p(X=2)", "p(X|W)", "p(X|Y=2)",
                           "p(X=0|Y)", "p(X|Y=1,Z)", "p(X|Z,Y=1)", "p( X)"}) {
    CAPTURE(text);
    CHECK_FALSE(net.ParseQuery(text));
  }
}

TEST_CASE("A key's text does not set a whole row") {
  CNetwork net("X Y");
  net.SetConditionalProbabilitiesFromText({0.1, 0.9}, "p(X=0|Y=0)", kFromCaller);
  CHECK_FALSE(net.HasGivenProbabilityMentioning(&net["X"]));
  net.SetConditionalProbabilitiesFromText({0.1, 0.9}, "p(X|Y=0)", kFromCaller);
  CHECK(net.GetProbability(net.KeyFromText("p(X=1|Y=0)")) == 0.9);
}

TEST_CASE("Tiers are read from text and written back") {
  CNetwork net("A>B C>B Class");
  CTierList& tiers = net.GetTiers();
  CHECK(net.ParseTiers(tiers, {"!Class", ",", "B,A"}));
  CHECK(CBayesNetModel::TiersToText(tiers) == CStringList{"!Class", "B,A"});
  CHECK(net.GetTierOrderedVariables().ToString() == "B,A,C");
  CHECK_FALSE(tiers.IsOutsideFirstTier(&net["Class"]));
  CHECK(tiers.IsOutsideFirstTier(&net["C"]));

  CHECK_FALSE(net.ParseTiers(tiers, {"!A,Class", "B,Unknown"}));
  CHECK(CBayesNetModel::TiersToText(tiers) == CStringList{"A,!Class"});
}

TEST_CASE("Tiers by depth put each variable below all its parents, and leave cycles out") {
  CNetwork net("A>B>C A>C D X>Y");
  net.AddArc(&net["Y"], &net["X"], nullptr, ArcCheck::kOff);
  CTierList tiers;
  net.BuildTiersByDepth(tiers);
  CHECK(CBayesNetModel::TiersToText(tiers) == CStringList{"A,D", "B", "C"});
}

TEST_CASE("A model list finds the first model of exactly a name") {
  CModelList models;
  CBayesNetModel& first = models.AddNewModel();
  first.SetInfo({.name = "Gambling"});
  models.AddNewModel().SetInfo({.name = "Gambling"});
  CHECK(models.FindModel("Gambling") == &first);
  CHECK(models.FindModel("gambling") == nullptr);
  models.DeleteAll();
  CHECK(models.FindModel("Gambling") == nullptr);
}
