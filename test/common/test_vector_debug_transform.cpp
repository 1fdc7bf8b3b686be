#include "vellum/common/random_engine.hpp"
#include "vellum/common/types/uuid.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vellum {

namespace {

TEST(UUID, RandomUUIDsAreVersionFourInLowercaseText) {
	RandomEngine engine(42);
	std::string previous;
	for (idx_t i = 0; i < 20; i++) {
		auto text = UUID::ToString(UUID::GenerateRandomUUID(engine));
		ASSERT_EQ(text.size(), 36u);
		EXPECT_EQ(text[8], '-');
		EXPECT_EQ(text[13], '-');
		EXPECT_EQ(text[18], '-');
		EXPECT_EQ(text[23], '-');
		EXPECT_EQ(text[14], '4');
		EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
		EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos) << text;
		EXPECT_NE(text, previous);
		previous = text;
	}
	// the stored form inverts the top bit: the nil UUID is the smallest value
	hugeint_t nil;
	nil.upper = std::numeric_limits<int64_t>::min();
	nil.lower = 0;
	EXPECT_EQ(BaseUUID::ToString(nil), "00000000-0000-0000-0000-000000000000");
}

TEST(VectorDebugTransform, FlatVectorsBecomeEquivalentDictionaries) {
	for (idx_t count : {idx_t(1), idx_t(3), idx_t(2048)}) {
		SCOPED_TRACE(count);
		Vector vector(LogicalType::VARCHAR);
		for (idx_t i = 0; i < count; i++) {
			vector.SetValue(i, i % 5 == 0 ? Value(LogicalType::VARCHAR) : Value("value " + std::to_string(i)));
		}
		Vector::DebugTransformToDictionary(vector, count);
		ASSERT_EQ(vector.GetVectorType(), VectorType::DICTIONARY_VECTOR);
		EXPECT_EQ(DictionaryVector::DictionarySize(vector).GetIndex(), 2 * count);
		EXPECT_EQ(DictionaryVector::DictionaryId(vector).size(), 36u);
		for (idx_t i = 0; i < count; i++) {
			auto expected = i % 5 == 0 ? Value(LogicalType::VARCHAR) : Value("value " + std::to_string(i));
			ASSERT_EQ(vector.GetValue(i).ToString(), expected.ToString()) << i;
			ASSERT_EQ(vector.GetValue(i).IsNull(), expected.IsNull()) << i;
		}
		// the copies no row reads are NULL
		auto &dictionary = DictionaryVector::Child(vector);
		EXPECT_TRUE(FlatVector::IsNull(dictionary, 0));
	}
	// other layouts are left alone
	Vector constant(Value::INTEGER(3));
	Vector::DebugTransformToDictionary(constant, 10);
	EXPECT_EQ(constant.GetVectorType(), VectorType::CONSTANT_VECTOR);
}

} // namespace

} // namespace vellum
