/*
 * Checks how tables are filled: counted from records, set to uniform or random starting values, or
 * kept because of where they came from. An explicit value survives both counting and filling, an
 * EM estimate survives counting unless its removal is asked for, and an inferred one is replaced.
 * The cases set values with chosen origins, learn or fill, and read the rows back as text. They
 * also cover input that cannot be used and a network with an observed variable, where the stored
 * entries must stay as they were.
 */
#include "tests/bayesnet/inference/learning/known_network.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

namespace {

// Rows are compared as text, in which a probability that is not stored shows as -1.
std::string Row(const CNetwork& net, std::string_view query) {
  return net.GetConditionalProbabilities(net.Query(query)).values.ToString();
}

}  // namespace

TEST_CASE("Counting recovers the tables that the data was drawn from") {
  CNetwork net(kKnownArcs);
  // The rarest combination of parents, A=0 with B=1, has chance 0.3 * 0.4 = 0.12, so about 600
  // rows stand behind even that row of C.
  net.GetObservationTable() = DrawKnownRows(5000);
  CHECK(net.Learn());
  CHECK(HasKnownTables(net, 0.03));
}

TEST_CASE("Filling touches incomplete rows only, unless forced, and never an explicit value") {
  CNetwork net("A>B");
  net.Set("p(A)", {0.2, 0.8});
  net.Set("p(B|A=0)", {0.1, 0.9}, kFromEM);
  // Sets one of the row's two entries, which leaves the row incomplete.
  net.SetProbability(0.3, net.Key("p(B=0|A=1)"), kFromEM);

  const CLogCapture log(5);
  net.InitParameters();
  // The lone 0.3 is not kept: a row that lacks an entry is filled as a whole, so that it sums to
  // 1. The complete EM row is not touched.
  CHECK(log.Lines() == CStringList{"G.UNI: p(B=0,1|A=1)=(0.5,0.5)"});

  net.SetRandomParameters(Fill::kAll);
  CHECK(Row(net, "p(A)") == "(0.2,0.8)");
  // Forced filling replaces both rows of B, two entries each. p(A) is explicit and adds none.
  CHECK(net.GetProbabilitiesByOrigin(Origin::kInitial).size() == 4);
  CHECK(net.GetConditionalProbabilities(net.Query("p(B|A=0)")).values.SumEquals(1, 9));
}

TEST_CASE("A functional variable gets a table for each parent, or its own when it has none") {
  CNetwork net("A>X B>X");
  net["A"].SetFunctionType(FunctionType::kOr);
  net["X"].SetFunctionType(FunctionType::kOr);
  net.SetUniformParameters();
  CHECK(Row(net, "p(X|B=1)") == "(0.5,0.5)");
  // X is described by p(X|A) and p(X|B) separately, so no row for a pair of parent states is
  // stored.
  CHECK(Row(net, "p(X|A=0,B=1)") == "(-1,-1)");
  CHECK(Row(net, "p(A)") == "(0.5,0.5)");
}

TEST_CASE("Learning from a file replaces the derived values, and those of EM only on request") {
  const CTempFolder folder;
  folder.Write("data.txt", "A,B\n1,1\n0,0\n0,1\n0,1\n0,1\n");
  CNetwork net("A>B>C");
  net.SetInfo({.data_folder = folder.Path()});
  net.Set("p(A)", {0.1, 0.9}, kFromEM);
  net.Set("p(B|A=0)", {0.1, 0.9}, kFromInference);
  net.Set("p(C|B=0)", {0.1, 0.9});

  CHECK(net.LoadObservationsAndLearn({.file_name = "data.txt", .first_record = "1"}));
  CHECK(Row(net, "p(A)") == "(0.1,0.9)");
  CHECK(Row(net, "p(B|A=0)") == "(0.25,0.75)");
  CHECK(Row(net, "p(B|A=1)") == "(0.5,0.5)");
  CHECK(Row(net, "p(C|B=0)") == "(0.1,0.9)");
  // C is not in the file, but it still gets a column after A and B.
  CHECK(net.GetObservationTable().FindColumn("C") == 2);

  // Without the EM estimate, p(A) is counted at last: all four records have A=0.
  CHECK(net.Learn({.drop_em_estimates = true}));
  CHECK(Row(net, "p(A)") == "(1,0)");

  SUBCASE("A file that cannot be read leaves starting values") {
    CHECK(net.LoadObservationsAndLearn({.file_name = "none.txt"}));
    CHECK(Row(net, "p(B|A=0)") == "(0.5,0.5)");
  }
  SUBCASE("A file without rows fails, and leaves the tables as they were") {
    // Counts the entries by origin beside the rows, so that a value which keeps its number but
    // changes its origin is noticed too.
    const auto tables = [&] {
      CStringList rows;
      for (const char* row : {"p(A)", "p(B|A=0)", "p(B|A=1)", "p(C|B=0)", "p(C|B=1)"}) {
        rows.push_back(Row(net, row));
      }
      for (const Origin origin : {Origin::kExplicit, Origin::kCounted, Origin::kInitial}) {
        rows.push_back(std::to_string(net.GetProbabilitiesByOrigin(origin).size()));
      }
      return rows;
    };
    const CStringList before = tables();
    folder.Write("data.txt", "A,B\n");
    CHECK_FALSE(net.LoadObservationsAndLearn({.file_name = "data.txt"}));
    CHECK(tables() == before);
    // The model must still answer after the failed load, not just store the same numbers.
    CHECK(net.ComputeJoint(CStateConfiguration(net.States("A=0,B=1"))));
  }
}

TEST_CASE("Learning refuses while a variable is observed, and changes nothing") {
  const CTempFolder folder;
  // The last two rows have a gap, so RunEMWithRestarts would have work to do if it did not refuse.
  folder.Write("data.txt", "A,B\n0,0\n0,1\n1,1\n1,1\n0,0\n*,1\n1,*\n");
  folder.Write("other.txt", "A,B\n1,0\n");
  CNetwork net("A>B");
  net.SetInfo({.data_folder = folder.Path()});
  REQUIRE(net.LoadObservationsAndLearn({.file_name = "data.txt"}));
  net.ObserveStates(net.States("B=1"));
  const CStringList before = StoredEntries(net);
  const CLogCapture log(0);

  SUBCASE("Learn") { CHECK_FALSE(net.Learn()); }
  SUBCASE("LoadObservationsAndLearn") {
    CHECK_FALSE(net.LoadObservationsAndLearn({.file_name = "other.txt"}));
    // The refusal has to come before the file is read, or the seven rows and the name of their
    // source would already be replaced.
    CHECK(net.GetDataSource().file_name == "data.txt");
    CHECK(net.GetObservationTable().GetRowCount() == 7);
  }
  SUBCASE("RunEMWithRestarts") { CHECK_FALSE(net.RunEMWithRestarts(2)); }
  CHECK(StoredEntries(net) == before);
  CHECK(log.Lines() == CStringList{"Cannot learn the tables while variables are observed: B=1"});
  // The table that B's parents call for is there once the observation ends.
  net["B"].SetObserved(nullptr);
  CHECK(net.ComputeConditional(net.Query("p(B|A=1)")));
}

TEST_CASE("Learning discretises the numbers first when asked") {
  CNetwork net("A>B");
  net["A"].SetDiscretizationMode(DiscretizationMode::kEqualWidth);
  CStringList lines = {"A,B"};
  // B changes at a = 20, the middle of the range. The lowest interval of A therefore holds numbers
  // below 20 only, where B is 1.
  for (int a = 10; a < 30; ++a) lines.push_back(FormatText("%d,%d", a, a < 20 ? 1 : 0));
  net.GetObservationTable() = ObservationsOf(lines);
  CHECK(net.Learn({.discretize = true}));
  CHECK(Row(net, "p(B|A=0)") == "(0,1)");
}

TEST_CASE("An expected value averages over the states by their probabilities") {
  CNetwork net("A>B");
  net.SetTable("B", {{0.9, 0.1}, {0.3, 0.7}});
  // Without p(A) there is nothing to weigh the states by, so there is no value rather than a
  // partial one.
  CHECK(net.ExpectedValue(net.Key("p(B=0)"), net.States("A=0,A=1")) == std::nullopt);
  net.Set("p(A)", {0.25, 0.75});
  // 0.25 * 0.9 + 0.75 * 0.3 = 0.45.
  CHECK(net.ExpectedValue(net.Key("p(B=0)"), net.States("A=0,A=1")) == doctest::Approx(0.45));
  CHECK(net.ExpectedValue(net.Key("p(B=0|A=1)"), net.States("A=1")) == doctest::Approx(0.3));
}
