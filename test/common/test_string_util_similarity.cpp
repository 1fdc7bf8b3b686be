#include "vellum/common/string_util.hpp"

#include <gtest/gtest.h>

namespace vellum {

TEST(StringUtilSimilarity, EditScore) {
	struct Case {
		const char *a;
		const char *b;
		idx_t score;
	};
	std::vector<Case> cases = {
	    {"Table", "table", 0}, {"abc", "abd", 2}, {"", "abc", 3}, {"abc", "", 3}, {"kitten", "sitting", 5},
	};
	for (auto &test : cases) {
		SCOPED_TRACE(std::string(test.a) + " / " + test.b);
		EXPECT_EQ(StringUtil::SimilarityScore(test.a, test.b), test.score);
	}
	// With substitutions at cost 1 it is the classic edit distance.
	EXPECT_EQ(StringUtil::LevenshteinDistance("kitten", "sitting"), 3u);
}

TEST(StringUtilSimilarity, JaroWinklerRating) {
	EXPECT_EQ(StringUtil::SimilarityRating("abc", "abc"), 1.0);
	EXPECT_EQ(StringUtil::SimilarityRating("ABC", "abc"), 0.0);
	EXPECT_EQ(StringUtil::SimilarityRating("", ""), 0.0);
	EXPECT_EQ(StringUtil::SimilarityRating("abc", ""), 0.0);
	// The published examples: MARTHA/MARHTA has Jaro 0.944 and Jaro-Winkler 0.961.
	EXPECT_NEAR(StringUtil::SimilarityRating("MARTHA", "MARHTA"), 0.9611, 0.0001);
	EXPECT_NEAR(StringUtil::SimilarityRating("DIXON", "DICKSONX"), 0.8133, 0.0001);
	// The prefix bonus counts at most four bytes: Jaro 0.8 with seven equal leading bytes.
	EXPECT_NEAR(StringUtil::SimilarityRating("abcdefgxyz", "abcdefguvw"), 0.8 + 0.4 * 0.2, 0.0001);
	// Below a Jaro similarity of 0.7 there is no bonus.
	EXPECT_NEAR(StringUtil::SimilarityRating("ab", "ac"), 2.0 / 3.0, 0.0001);
}

TEST(StringUtilSimilarity, TopNStrings) {
	vector<std::pair<std::string, double>> scores = {{"abc", 0.9}, {"ab", 0.9}, {"x", 0.1}, {"y", 0.6}};
	EXPECT_EQ(StringUtil::TopNStrings(scores, 5, 0.5), (vector<std::string>{"ab", "abc", "y"}));
	EXPECT_EQ(StringUtil::TopNStrings(scores, 0, 0.5), vector<std::string>{"ab"});
	EXPECT_EQ(StringUtil::TopNStrings(scores, 1, 0.5), vector<std::string>{"ab"});
	// The best one is kept even below the threshold.
	EXPECT_EQ(StringUtil::TopNStrings({{"far", 0.1}, {"farther", 0.05}}, 5, 0.5), vector<std::string>{"far"});
	EXPECT_TRUE(StringUtil::TopNStrings(vector<std::pair<std::string, double>>(), 5, 0.5).empty());
}

TEST(StringUtilSimilarity, TopNLevenshteinScoresPrefixes) {
	EXPECT_EQ(StringUtil::TopNLevenshtein({"table_name", "tab"}, "tabl", 5, 5),
	          (vector<std::string>{"table_name", "tab"}));
	// Equal distances of zero still give a result.
	EXPECT_EQ(StringUtil::TopNLevenshtein({"x"}, "x", 5, 0), vector<std::string>{"x"});
}

TEST(StringUtilSimilarity, CandidateMessages) {
	EXPECT_EQ(StringUtil::CandidatesMessage({}, "Did you mean"), "");
	EXPECT_EQ(StringUtil::CandidatesMessage({"a", "b"}, "Did you mean"), "\nDid you mean: \"a\", \"b\"");
	// Far candidates: the closest one is still named.
	EXPECT_EQ(StringUtil::CandidatesErrorMessage({"zzzzzzzz", "qqqqqqqqqqq"}, "abc", "Did you mean"),
	          "\nDid you mean: \"zzzzzzzz\"");
	EXPECT_EQ(StringUtil::TopNJaroWinkler({"threads", "thread_count", "memory_limit"}, "threds", 5, 0.5),
	          (vector<std::string>{"threads", "thread_count"}));
}

} // namespace vellum
