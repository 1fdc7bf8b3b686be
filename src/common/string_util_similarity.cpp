#include "vellum/common/string_util.hpp"

#include <algorithm>

namespace vellum {

idx_t StringUtil::LevenshteinDistance(const std::string &s1_p, const std::string &s2_p, idx_t not_equal_penalty) {
	auto s1 = Lower(s1_p);
	auto s2 = Lower(s2_p);
	if (s1.empty()) {
		return s2.size();
	}
	if (s2.empty()) {
		return s1.size();
	}
	// One row per position of s2, one column per position of s1.
	const idx_t rows = s2.size() + 1;
	const idx_t columns = s1.size() + 1;
	vector<idx_t> table(rows * columns);
	auto cell = [&](idx_t row, idx_t column) -> idx_t & { return table[row * columns + column]; };
	for (idx_t column = 0; column < columns; column++) {
		cell(0, column) = column;
	}
	for (idx_t row = 0; row < rows; row++) {
		cell(row, 0) = row;
	}
	for (idx_t column = 1; column < columns; column++) {
		for (idx_t row = 1; row < rows; row++) {
			idx_t cost = s1[column - 1] == s2[row - 1] ? 0 : not_equal_penalty;
			idx_t above = cell(row - 1, column) + 1;
			idx_t left = cell(row, column - 1) + 1;
			idx_t diagonal = cell(row - 1, column - 1) + cost;
			cell(row, column) = std::min(std::min(above, left), diagonal);
		}
	}
	return cell(rows - 1, columns - 1);
}

idx_t StringUtil::SimilarityScore(const std::string &s1, const std::string &s2) {
	return LevenshteinDistance(s1, s2, 3);
}

namespace {

//! The Jaro similarity of two byte strings (case-sensitive): bytes match when
//! equal and at most floor(max(|a|, |b|) / 2) - 1 positions apart.
double JaroSimilarity(const std::string &a, const std::string &b) {
	if (a.empty() || b.empty()) {
		return 0.0;
	}
	const int64_t length_a = static_cast<int64_t>(a.size());
	const int64_t length_b = static_cast<int64_t>(b.size());
	const int64_t window = std::max<int64_t>(std::max(length_a, length_b) / 2 - 1, 0);
	vector<bool> matched_a(a.size(), false);
	vector<bool> matched_b(b.size(), false);
	int64_t matches = 0;
	for (int64_t i = 0; i < length_a; i++) {
		const int64_t start = std::max<int64_t>(0, i - window);
		const int64_t end = std::min<int64_t>(length_b - 1, i + window);
		for (int64_t j = start; j <= end; j++) {
			if (!matched_b[j] && a[i] == b[j]) {
				matched_a[i] = true;
				matched_b[j] = true;
				matches++;
				break;
			}
		}
	}
	if (matches == 0) {
		return 0.0;
	}
	// Half the number of matched bytes that stand in a different order.
	int64_t out_of_order = 0;
	int64_t position_b = 0;
	for (int64_t i = 0; i < length_a; i++) {
		if (!matched_a[i]) {
			continue;
		}
		while (!matched_b[position_b]) {
			position_b++;
		}
		if (a[i] != b[position_b]) {
			out_of_order++;
		}
		position_b++;
	}
	const double m = static_cast<double>(matches);
	const double t = static_cast<double>(out_of_order) / 2.0;
	return (m / static_cast<double>(length_a) + m / static_cast<double>(length_b) + (m - t) / m) / 3.0;
}

} // namespace

double StringUtil::SimilarityRating(const std::string &s1, const std::string &s2) {
	idx_t prefix = 0;
	while (prefix < 4 && prefix < s1.size() && prefix < s2.size() && s1[prefix] == s2[prefix]) {
		prefix++;
	}
	auto similarity = JaroSimilarity(s1, s2);
	if (similarity > 0.7) {
		similarity += static_cast<double>(prefix) * 0.1 * (1.0 - similarity);
	}
	return std::max(similarity, 0.0);
}

vector<std::string> StringUtil::TopNStrings(vector<std::pair<std::string, double>> scores, idx_t n, double threshold) {
	vector<std::string> result;
	if (scores.empty()) {
		return result;
	}
	std::sort(scores.begin(), scores.end(),
	          [](const std::pair<std::string, double> &a, const std::pair<std::string, double> &b) {
		          if (a.second != b.second) {
			          return a.second > b.second;
		          }
		          return a.first.size() < b.first.size();
	          });
	result.push_back(scores[0].first);
	for (idx_t i = 1; i < std::min<idx_t>(n, scores.size()); i++) {
		if (scores[i].second < threshold) {
			break;
		}
		result.push_back(scores[i].first);
	}
	return result;
}

vector<std::string> StringUtil::TopNStrings(const vector<std::pair<std::string, idx_t>> &scores, idx_t n,
                                            idx_t threshold) {
	if (scores.empty()) {
		return vector<std::string>();
	}
	idx_t max_score = threshold;
	for (auto &score : scores) {
		max_score = std::max(max_score, score.second);
	}
	if (max_score == 0) {
		// Every distance is 0 and so is the threshold: all tie at the best score.
		max_score = 1;
	}
	vector<std::pair<std::string, double>> ratings;
	for (auto &score : scores) {
		ratings.emplace_back(score.first, 1.0 - static_cast<double>(score.second) / static_cast<double>(max_score));
	}
	return TopNStrings(std::move(ratings), n, 1.0 - static_cast<double>(threshold) / static_cast<double>(max_score));
}

vector<std::string> StringUtil::TopNLevenshtein(const vector<std::string> &strings, const std::string &target, idx_t n,
                                                idx_t threshold) {
	vector<std::pair<std::string, idx_t>> scores;
	for (auto &candidate : strings) {
		if (candidate.size() > target.size()) {
			scores.emplace_back(candidate, SimilarityScore(candidate.substr(0, target.size()), target));
		} else {
			scores.emplace_back(candidate, SimilarityScore(candidate, target));
		}
	}
	return TopNStrings(scores, n, threshold);
}

vector<std::string> StringUtil::TopNJaroWinkler(const vector<std::string> &strings, const std::string &target, idx_t n,
                                                double threshold) {
	vector<std::pair<std::string, double>> scores;
	for (auto &candidate : strings) {
		scores.emplace_back(candidate, SimilarityRating(candidate, target));
	}
	return TopNStrings(std::move(scores), n, threshold);
}

std::string StringUtil::CandidatesMessage(const vector<std::string> &candidates, const std::string &candidate_type) {
	if (candidates.empty()) {
		return std::string();
	}
	std::string result = "\n" + candidate_type + ": ";
	for (idx_t i = 0; i < candidates.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += "\"" + candidates[i] + "\"";
	}
	return result;
}

std::string StringUtil::CandidatesErrorMessage(const vector<std::string> &strings, const std::string &target,
                                               const std::string &message_prefix, idx_t n) {
	return CandidatesMessage(TopNLevenshtein(strings, target, n, 5), message_prefix);
}

} // namespace vellum
