#pragma once

#include "vellum/common/enums/sample_method.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The name of a sample method: "System", "Bernoulli", "Reservoir" or
//! "INVALID"; NotImplementedException for a value outside these.
std::string SampleMethodToString(SampleMethod method);

//! A TABLESAMPLE or USING SAMPLE clause: the size (rows, or a percentage),
//! the method and the seed. Owned by the table reference or SELECT node that
//! carries the clause.
class SampleOptions {
public:
	//! A negative seed leaves the seed unset.
	explicit SampleOptions(int64_t seed = -1);

	//! Row count, or a percentage when `is_percentage` is set.
	Value sample_size;
	bool is_percentage;
	//! INVALID when no method was named.
	SampleMethod method;
	optional_idx seed;
	//! The seed was given explicitly (REPEATABLE); not persisted.
	bool repeatable;

public:
	unique_ptr<SampleOptions> Copy() const;
	//! Null-tolerant. Two samples without seeds are equal whatever else they
	//! hold: without a seed no two runs draw the same rows anyway.
	static bool Equals(const SampleOptions *a, const SampleOptions *b);
	//! Leaves `repeatable` alone. InternalException for the all-ones value,
	//! which stands for "no seed".
	void SetSeed(idx_t new_seed);
	//! The seed, -1 when unset.
	int64_t GetSeed() const;

	void Serialize(Serializer &serializer) const;
	static unique_ptr<SampleOptions> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
