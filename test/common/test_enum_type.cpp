#include "../helpers/enum_type_builder.hpp"
#include "../helpers/error_capture.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/enum_type_info.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

//! A flat VARCHAR vector of the strings, with room for at least one row.
unique_ptr<Vector> Strings(const std::vector<std::string> &strings) {
	auto result = make_uniq<Vector>(LogicalType::VARCHAR, std::max<idx_t>(strings.size(), 1));
	auto data = FlatVector::GetData<string_t>(*result);
	for (idx_t i = 0; i < strings.size(); i++) {
		data[i] = StringVector::AddString(*result, strings[i]);
	}
	return result;
}

//! A dictionary of `count` distinct strings "v0", "v1", ...
LogicalType NumberedEnum(idx_t count) {
	Vector strings(LogicalType::VARCHAR, std::max<idx_t>(count, 1));
	auto data = FlatVector::GetData<string_t>(strings);
	for (idx_t i = 0; i < count; i++) {
		data[i] = StringVector::AddString(strings, "v" + std::to_string(i));
	}
	return LogicalType::ENUM(strings, count);
}

TEST(EnumType, PositionWidthFollowsTheDictionarySize) {
	struct Row {
		idx_t size;
		PhysicalType physical;
	};
	const Row rows[] = {{0, PhysicalType::UINT8},
	                    {255, PhysicalType::UINT8},
	                    {256, PhysicalType::UINT16},
	                    {65535, PhysicalType::UINT16},
	                    {65536, PhysicalType::UINT32},
	                    {4294967295ULL, PhysicalType::UINT32}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.size);
		EXPECT_EQ(EnumTypeInfo::DictType(row.size), row.physical);
	}
	EXPECT_EQ(ErrorMessage<InternalException>([] { EnumTypeInfo::DictType(4294967296ULL); }),
	          "Enum size must be lower than 4294967295");

	for (idx_t size : {idx_t(0), idx_t(255), idx_t(256), idx_t(65536)}) {
		SCOPED_TRACE(size);
		auto type = NumberedEnum(size);
		EXPECT_EQ(type.id(), LogicalTypeId::ENUM);
		EXPECT_EQ(type.InternalType(), EnumTypeInfo::DictType(size));
		EXPECT_EQ(EnumType::GetSize(type), size);
		if (size > 0) {
			auto last = "v" + std::to_string(size - 1);
			EXPECT_EQ(EnumType::GetPos(type, string_t(last)), int64_t(size - 1));
			EXPECT_EQ(EnumType::GetString(type, size - 1).GetString(), last);
		}
		EXPECT_EQ(EnumType::GetPos(type, string_t("missing")), -1);
	}
}

TEST(EnumType, LooksValuesUpInBothDirections) {
	auto strings = Strings({"red", "green", "a string longer than twelve bytes"});
	auto type = LogicalType::ENUM(*strings, 3);
	EXPECT_EQ(EnumType::GetPos(type, string_t("red")), 0);
	EXPECT_EQ(EnumType::GetPos(type, string_t("a string longer than twelve bytes")), 2);
	EXPECT_EQ(EnumType::GetPos(type, string_t("Red")), -1);
	EXPECT_EQ(EnumType::GetString(type, 1).GetString(), "green");
	EXPECT_EQ(EnumType::GetPhysicalType(type), PhysicalType::UINT8);
	auto &info = type.AuxInfo()->Cast<EnumTypeInfo>();
	EXPECT_EQ(info.GetEnumDictType(), EnumDictType::VECTOR_DICT);
	EXPECT_EQ(info.GetDictSize(), 3u);
	EXPECT_EQ(&EnumType::GetValuesInsertOrder(type), &info.GetValuesInsertOrder());

	// only the first `size` strings belong to the dictionary
	auto prefix = LogicalType::ENUM("colors", *strings, 2);
	EXPECT_EQ(EnumType::GetSize(prefix), 2u);
	EXPECT_EQ(EnumType::GetPos(prefix, string_t("a string longer than twelve bytes")), -1);
}

TEST(EnumType, RejectsDuplicatesAndNulls) {
	auto duplicates = Strings({"a", "b", "a"});
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { LogicalType::ENUM(*duplicates, 3); }),
	          "Attempted to create ENUM type with duplicate value a");

	auto with_null = Strings({"a", "b"});
	FlatVector::SetNull(*with_null, 1, true);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { LogicalType::ENUM(*with_null, 2); }),
	          "Attempted to create ENUM type with NULL value");
}

TEST(EnumType, EqualityComparesTheStringsInOrder) {
	auto abc = Strings({"a", "b", "c"});
	auto abc_again = Strings({"a", "b", "c"});
	auto cba = Strings({"c", "b", "a"});
	auto abcd = Strings({"a", "b", "c", "d"});
	auto type = LogicalType::ENUM(*abc, 3);
	EXPECT_EQ(type, LogicalType::ENUM(*abc_again, 3));
	EXPECT_NE(type, LogicalType::ENUM(*cba, 3));
	EXPECT_NE(type, LogicalType::ENUM(*abcd, 4));

	// the type's own copies share the dictionary
	EXPECT_EQ(type.Copy().AuxInfo(), type.AuxInfo());
	EXPECT_EQ(type.DeepCopy().AuxInfo(), type.AuxInfo());

	// an information copy shares the strings and can still look them up
	auto info_copy = type.AuxInfo()->Copy();
	EXPECT_TRUE(info_copy->Equals(type.GetAuxInfoShrPtr().get()));
	LogicalType copied_type(LogicalTypeId::ENUM, info_copy);
	EXPECT_EQ(EnumType::GetPos(copied_type, string_t("c")), 2);
}

TEST(EnumType, TheDictionaryReferencesTheCallersStrings) {
	auto strings = Strings({"a string longer than twelve bytes"});
	auto type = LogicalType::ENUM(*strings, 1);
	// no string is copied: the dictionary points into the caller's string heap
	EXPECT_EQ(EnumType::GetString(type, 0).GetData(), FlatVector::GetData<string_t>(*strings)[0].GetData());
	strings.reset();
	// and keeps it alive
	EXPECT_EQ(EnumType::GetString(type, 0).GetString(), "a string longer than twelve bytes");
}

TEST(EnumType, DictionariesFromConstantAndSlicedVectorsReadBack) {
	// a single value held as a constant vector
	Vector constant(Value("a string longer than twelve bytes"));
	auto single = LogicalType::ENUM(constant, 1);
	EXPECT_EQ(single.ToString(), "ENUM('a string longer than twelve bytes')");
	EXPECT_EQ(EnumType::GetPos(single, string_t("a string longer than twelve bytes")), 0);

	// a dictionary vector whose rows are the strings in another order than its storage
	auto strings = Strings({"x", "a string longer than twelve bytes", "z"});
	SelectionVector reverse(3);
	for (idx_t i = 0; i < 3; i++) {
		reverse.SetIndex(i, 2 - i);
	}
	Vector sliced(*strings, reverse, 3);
	auto type = LogicalType::ENUM(sliced, 3);
	EXPECT_EQ(type.ToString(), "ENUM('z', 'a string longer than twelve bytes', 'x')");
	EXPECT_EQ(EnumType::GetPos(type, string_t("z")), 0);
	EXPECT_EQ(EnumType::GetString(type, 2).GetString(), "x");
	EXPECT_EQ(type, EnumOf({"z", "a string longer than twelve bytes", "x"}));
	// the caller's vectors are left as they were
	EXPECT_EQ(sliced.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	EXPECT_EQ(constant.GetVectorType(), VectorType::CONSTANT_VECTOR);
	strings.reset();
	EXPECT_EQ(EnumType::GetString(type, 1).GetString(), "a string longer than twelve bytes");
}

TEST(EnumType, AccessorsNeedTheDictionary) {
	LogicalType bare(LogicalTypeId::ENUM);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { EnumType::GetSize(bare); }),
	          "Attempting to dereference an optional pointer that is not set");
	EXPECT_EQ(ErrorMessage<InternalException>([&] { EnumType::GetPos(bare, string_t("a")); }),
	          "Attempting to dereference an optional pointer that is not set");
}

//! Reads a type from a hand-built ENUM record: the stored count, then the listed strings.
LogicalType ReadEnumRecord(uint8_t stored_count, const std::vector<std::string> &strings) {
	// property 100 "id" ENUM, property 101 "type_info" present with 100 "type" ENUM_TYPE_INFO
	std::vector<data_t> bytes = {0x64, 0x00, static_cast<data_t>(LogicalTypeId::ENUM), 0x65, 0x00, 0x01, 0x64, 0x00,
	                             6};
	// 200 "values_count", then 201 "values" as a list of strings
	bytes.insert(bytes.end(), {0xC8, 0x00, stored_count, 0xC9, 0x00, static_cast<data_t>(strings.size())});
	for (auto &text : strings) {
		bytes.push_back(static_cast<data_t>(text.size()));
		bytes.insert(bytes.end(), text.begin(), text.end());
	}
	bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF});
	MemoryStream stream(bytes.data(), bytes.size());
	return *BinaryDeserializer::Deserialize<LogicalType>(stream);
}

TEST(EnumType, ReadsOnlySoundDictionaries) {
	auto type = ReadEnumRecord(2, {"x", "y"});
	EXPECT_EQ(EnumType::GetPos(type, string_t("y")), 1);
	EXPECT_EQ(ErrorMessage<SerializationException>([] { ReadEnumRecord(3, {"x", "y"}); }),
	          "ENUM dictionary holds 2 values, but its stored count is 3");
	EXPECT_EQ(ErrorMessage<SerializationException>([] { ReadEnumRecord(1, {"x", "y"}); }),
	          "ENUM dictionary holds 2 values, but its stored count is 1");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([] { ReadEnumRecord(2, {"x", "x"}); }),
	          "Attempted to create ENUM type with duplicate value x");
}

} // namespace
} // namespace vellum
