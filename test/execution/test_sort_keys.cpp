#include "../helpers/error_capture.hpp"
#include "vellum/common/sorting/sort_key.hpp"
#include "vellum/common/sorting/sort_key_kernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vellum {

namespace {

template <SortKeyType TYPE>
SortKey<TYPE> MakeKey(std::initializer_list<uint64_t> key_words) {
	SortKey<TYPE> key{};
	idx_t i = 0;
	for (auto word : key_words) {
		key.words[i++] = word;
	}
	return key;
}

TEST(SortKeyRecords, FixedFormsCompareWordByWordAndIgnoreThePayload) {
	using KEY = SortKey<SortKeyType::PAYLOAD_FIXED_32>;
	auto a = MakeKey<SortKeyType::PAYLOAD_FIXED_32>({1, 2, 3});
	auto b = MakeKey<SortKeyType::PAYLOAD_FIXED_32>({1, 2, 4});
	// the top bit set: compared unsigned
	auto c = MakeKey<SortKeyType::PAYLOAD_FIXED_32>({~uint64_t(0), 0, 0});
	EXPECT_TRUE(a < b);
	EXPECT_FALSE(b < a);
	EXPECT_TRUE(b < c);
	data_t row[1];
	KEY d = a;
	d.SetPayload(row);
	EXPECT_EQ(d.GetPayload(), row);
	EXPECT_FALSE(a < d);
	EXPECT_FALSE(d < a);
}

TEST(SortKeyRecords, VariableFormsCompareTheHeapKeyWhenPrefixesTie) {
	using KEY = SortKey<SortKeyType::PAYLOAD_VARIABLE_32>;
	const char long_a[] = "abcdefghijk";
	const char long_b[] = "abcdefghijz";
	auto inline_key = MakeKey<SortKeyType::PAYLOAD_VARIABLE_32>({7, 0, 0});
	auto long_key_a = MakeKey<SortKeyType::PAYLOAD_VARIABLE_32>({7, 11, reinterpret_cast<uint64_t>(long_a)});
	auto long_key_b = MakeKey<SortKeyType::PAYLOAD_VARIABLE_32>({7, 11, reinterpret_cast<uint64_t>(long_b)});
	auto shorter_a = MakeKey<SortKeyType::PAYLOAD_VARIABLE_32>({7, 10, reinterpret_cast<uint64_t>(long_a)});
	EXPECT_TRUE(inline_key < long_key_a);
	EXPECT_FALSE(long_key_a < inline_key);
	EXPECT_TRUE(long_key_a < long_key_b);
	EXPECT_FALSE(long_key_b < long_key_a);
	// equal over the shorter length: the shorter key first
	EXPECT_TRUE(shorter_a < long_key_a);
	EXPECT_FALSE(long_key_a < long_key_a);
	// the inline words decide first
	auto larger_prefix = MakeKey<SortKeyType::PAYLOAD_VARIABLE_32>({8, 0, 0});
	EXPECT_TRUE(long_key_b < larger_prefix);
	static_assert(sizeof(KEY) == 32, "record width");
}

TEST(SortKeyRecords, FormsWithoutPayloadRefusePayloadAccess) {
	auto key = MakeKey<SortKeyType::NO_PAYLOAD_FIXED_16>({1, 2});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { key.GetPayload(); }),
	          "GetPayload() called on a SortKeyNoPayload");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { key.SetPayload(nullptr); }),
	          "SetPayload() called on a SortKeyNoPayload");
}

//! Random records of one form, sorted by the kernel, match std::stable_sort by key, and keep
//! every payload word (the kernel need not be stable).
template <SortKeyType TYPE>
void CheckKernel(idx_t count, uint64_t key_range) {
	using TRAITS = SortKeyTraits<TYPE>;
	std::mt19937_64 random(count * 31 + static_cast<uint64_t>(TYPE));
	vector<SortKey<TYPE>> keys(count);
	for (idx_t i = 0; i < count; i++) {
		for (idx_t w = 0; w < TRAITS::KEY_WORDS; w++) {
			// few distinct values in the leading word, full words behind it
			keys[i].words[w] = w == 0 ? (random() % key_range) << 40 : random();
		}
		if constexpr (TRAITS::HAS_PAYLOAD) {
			keys[i].words[TRAITS::PAYLOAD_WORD] = i;
		}
	}
	auto expected = keys;
	std::stable_sort(expected.begin(), expected.end());
	SortKeys<TYPE>(keys.data(), count);
	vector<uint64_t> payloads;
	for (idx_t i = 0; i < count; i++) {
		for (idx_t w = 0; w < TRAITS::KEY_WORDS; w++) {
			ASSERT_EQ(keys[i].words[w], expected[i].words[w]) << "record " << i << " word " << w;
		}
		if constexpr (TRAITS::HAS_PAYLOAD) {
			payloads.push_back(keys[i].words[TRAITS::PAYLOAD_WORD]);
		}
	}
	if constexpr (TRAITS::HAS_PAYLOAD) {
		std::sort(payloads.begin(), payloads.end());
		for (idx_t i = 0; i < count; i++) {
			ASSERT_EQ(payloads[i], i);
		}
	}
}

TEST(SortKeyKernels, EveryFixedFormSortsLikeAComparisonSort) {
	for (idx_t count : {0, 1, 100, 255, 256, 5000}) {
		SCOPED_TRACE(count);
		CheckKernel<SortKeyType::NO_PAYLOAD_FIXED_8>(count, 50);
		CheckKernel<SortKeyType::NO_PAYLOAD_FIXED_16>(count, 50);
		CheckKernel<SortKeyType::NO_PAYLOAD_FIXED_24>(count, 3);
		CheckKernel<SortKeyType::NO_PAYLOAD_FIXED_32>(count, 1);
		CheckKernel<SortKeyType::PAYLOAD_FIXED_16>(count, 7);
		CheckKernel<SortKeyType::PAYLOAD_FIXED_24>(count, 1000);
		CheckKernel<SortKeyType::PAYLOAD_FIXED_32>(count, 2);
	}
}

TEST(SortKeyKernels, ReversedInputAndLongTiesOfVariableRecords) {
	using KEY = SortKey<SortKeyType::PAYLOAD_FIXED_16>;
	vector<KEY> keys(1000);
	for (idx_t i = 0; i < keys.size(); i++) {
		keys[i].words[0] = keys.size() - i;
	}
	SortKeys<SortKeyType::PAYLOAD_FIXED_16>(keys.data(), keys.size());
	for (idx_t i = 0; i < keys.size(); i++) {
		ASSERT_EQ(keys[i].words[0], i + 1);
	}
	// equal inline words everywhere: the heap keys decide, after every radix byte tied
	vector<std::string> texts;
	for (idx_t i = 0; i < 500; i++) {
		texts.push_back("prefix--" + std::to_string((i * 7919) % 500));
	}
	using VARIABLE = SortKey<SortKeyType::NO_PAYLOAD_VARIABLE_32>;
	vector<VARIABLE> variable(texts.size());
	for (idx_t i = 0; i < texts.size(); i++) {
		variable[i].words[0] = 1;
		variable[i].words[1] = 2;
		variable[i].words[2] = texts[i].size();
		variable[i].words[3] = reinterpret_cast<uint64_t>(texts[i].data());
	}
	SortKeys<SortKeyType::NO_PAYLOAD_VARIABLE_32>(variable.data(), variable.size());
	auto expected = texts;
	std::sort(expected.begin(), expected.end());
	for (idx_t i = 0; i < variable.size(); i++) {
		auto data = reinterpret_cast<const char *>(variable[i].words[3]);
		ASSERT_EQ(std::string(data, variable[i].words[2]), expected[i]);
	}
}

} // namespace

} // namespace vellum
