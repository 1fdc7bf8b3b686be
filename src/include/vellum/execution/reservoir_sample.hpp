#pragma once

#include <cstdint>

namespace vellum {

//! Persisted by value: never renumber.
enum class SampleType : uint8_t { BLOCKING_SAMPLE = 0, RESERVOIR_SAMPLE = 1, RESERVOIR_PERCENTAGE_SAMPLE = 2 };

//! A sample of the rows of a table or an intermediate result. Only the kind
//! exists so far; the reservoir samplers complete it.
class BlockingSample {
public:
	explicit BlockingSample(SampleType type) : type(type) {}
	virtual ~BlockingSample() = default;

	SampleType type;
	bool destroyed = false;
};

} // namespace vellum
