#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>

namespace vellum {

class DataChunk;
class Deserializer;
class Serializer;

//! Persisted by value: never renumber.
enum class SampleType : uint8_t { BLOCKING_SAMPLE = 0, RESERVOIR_SAMPLE = 1, RESERVOIR_PERCENTAGE_SAMPLE = 2 };

template <>
const char *EnumUtil::ToChars<SampleType>(SampleType value);
template <>
SampleType EnumUtil::FromString<SampleType>(const char *value);

//! A sample of the rows of a table or an intermediate result.
//!
//! Only what table statistics need exists so far: the kind, the destroyed flag and the stored
//! form of a sample that holds no rows. The samplers that collect rows complete it.
class BlockingSample {
public:
	explicit BlockingSample(SampleType type) : type(type) {
	}
	virtual ~BlockingSample() = default;

	SampleType type;
	bool destroyed = false;

public:
	//! Marks the sample unusable; the object stays.
	void Destroy() {
		destroyed = true;
	}
	virtual void Serialize(Serializer &serializer) const;
	//! SerializationException "Unsupported type for deserialization of BlockingSample!" for
	//! an unknown sample type.
	static unique_ptr<BlockingSample> Deserialize(Deserializer &deserializer);

	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast sample to type - sample type mismatch");
		}
		return reinterpret_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast sample to type - sample type mismatch");
		}
		return reinterpret_cast<const TARGET &>(*this);
	}
};

//! A reservoir of at most `sample_count` rows.
//!
//! Least form: it never holds rows (collecting them belongs to the reservoir sampler, which
//! does not exist yet), so copying, merging and eviction have nothing to move, and a stored
//! sample with rows or sampler state is refused with NotImplementedException.
class ReservoirSample : public BlockingSample {
public:
	static constexpr const SampleType TYPE = SampleType::RESERVOIR_SAMPLE;

	//! An empty reservoir of sample_count rows.
	explicit ReservoirSample(idx_t sample_count);
	//! With an initial chunk: not supported yet (NotImplementedException when one is given).
	ReservoirSample(idx_t sample_count, unique_ptr<DataChunk> reservoir_chunk);
	~ReservoirSample() override;

	idx_t sample_count;

public:
	unique_ptr<BlockingSample> Copy() const;
	//! Trims a copy to the budget of a stored sample.
	void EvictOverBudgetSamples();
	//! Merges another table sample into this one (a destroyed side destroys this one).
	void Merge(unique_ptr<BlockingSample> other);
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
