#include "vellum/execution/reservoir_sample.hpp"

#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types/data_chunk.hpp"

namespace vellum {

namespace {

const EnumNameEntry SAMPLE_TYPE_NAMES[] = {{0, "BLOCKING_SAMPLE"}, {1, "RESERVOIR_SAMPLE"},
                                           {2, "RESERVOIR_PERCENTAGE_SAMPLE"}};

[[noreturn]] void ThrowNoSampler() {
	throw NotImplementedException("Samples with rows are not supported yet: the reservoir sampler is missing");
}

//! Reads an optional nullable object property whose object this form cannot hold: true when an
//! object is present (its bytes are then not read), false when it is absent or null.
bool ReadNullablePresent(Deserializer &deserializer, field_id_t field_id, const char *tag) {
	if (!deserializer.OnOptionalPropertyBegin(field_id, tag)) {
		deserializer.OnOptionalPropertyEnd(false);
		return false;
	}
	if (deserializer.OnNullableBegin()) {
		return true;
	}
	deserializer.OnNullableEnd();
	deserializer.OnOptionalPropertyEnd(true);
	return false;
}

//! Writes an optional nullable object property that holds no object: left out, or null when
//! default values are written.
void WriteNullAbsent(Serializer &serializer, field_id_t field_id, const char *tag) {
	bool present = serializer.GetOptions().write_default_values;
	serializer.OnOptionalPropertyBegin(field_id, tag, present);
	if (present) {
		serializer.OnNullableBegin(false);
		serializer.OnNullableEnd();
	}
	serializer.OnOptionalPropertyEnd(present);
}

} // namespace

template <>
const char *EnumUtil::ToChars<SampleType>(SampleType value) {
	return EnumNameLookup(SAMPLE_TYPE_NAMES, "SampleType", static_cast<uint32_t>(value));
}

template <>
SampleType EnumUtil::FromString<SampleType>(const char *value) {
	return static_cast<SampleType>(EnumValueLookup(SAMPLE_TYPE_NAMES, "SampleType", value));
}

void BlockingSample::Serialize(Serializer &serializer) const {
	// No sampler state exists yet: the property is written as null (left out by default).
	WriteNullAbsent(serializer, 100, "base_reservoir_sample");
	serializer.WriteProperty(101, "type", type);
	serializer.WritePropertyWithDefault<bool>(102, "destroyed", destroyed, false);
}

unique_ptr<BlockingSample> BlockingSample::Deserialize(Deserializer &deserializer) {
	if (ReadNullablePresent(deserializer, 100, "base_reservoir_sample")) {
		ThrowNoSampler();
	}
	auto type = deserializer.ReadProperty<SampleType>(101, "type");
	auto destroyed = deserializer.ReadPropertyWithExplicitDefault<bool>(102, "destroyed", false);
	unique_ptr<BlockingSample> result;
	switch (type) {
	case SampleType::RESERVOIR_SAMPLE: {
		auto sample_count = deserializer.ReadPropertyWithDefault<idx_t>(200, "sample_count");
		if (ReadNullablePresent(deserializer, 201, "reservoir_chunk")) {
			ThrowNoSampler();
		}
		result = make_uniq<ReservoirSample>(sample_count);
		break;
	}
	case SampleType::RESERVOIR_PERCENTAGE_SAMPLE:
		ThrowNoSampler();
	default:
		throw SerializationException("Unsupported type for deserialization of BlockingSample!");
	}
	result->destroyed = destroyed;
	return result;
}

ReservoirSample::ReservoirSample(idx_t sample_count)
    : BlockingSample(SampleType::RESERVOIR_SAMPLE), sample_count(sample_count) {
}

ReservoirSample::ReservoirSample(idx_t sample_count, unique_ptr<DataChunk> reservoir_chunk)
    : BlockingSample(SampleType::RESERVOIR_SAMPLE), sample_count(sample_count) {
	if (reservoir_chunk) {
		ThrowNoSampler();
	}
}

ReservoirSample::~ReservoirSample() = default;

unique_ptr<BlockingSample> ReservoirSample::Copy() const {
	auto result = make_uniq<ReservoirSample>(sample_count);
	result->destroyed = destroyed;
	return std::move(result);
}

void ReservoirSample::EvictOverBudgetSamples() {
	// Without rows there is nothing over budget.
}

void ReservoirSample::Merge(unique_ptr<BlockingSample> other) {
	if (destroyed || (other && other->destroyed)) {
		Destroy();
		return;
	}
	if (!other) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	other->Cast<ReservoirSample>();
	// Neither side holds rows, so there is nothing to merge.
}

void ReservoirSample::Serialize(Serializer &serializer) const {
	BlockingSample::Serialize(serializer);
	serializer.WritePropertyWithDefault<idx_t>(200, "sample_count", sample_count);
	// The reservoir chunk: none exists, written as null (left out by default).
	WriteNullAbsent(serializer, 201, "reservoir_chunk");
}

} // namespace vellum
