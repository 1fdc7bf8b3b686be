#pragma once

namespace vellum {

//! An object of the embedding program (data it handed in, a cache) that a
//! relation or table reference keeps alive while it exists; the engine holds
//! it through shared pointers and never looks inside.
// Least form for the syntax tree, which only stores and shares it: the
// relation API gives it its contents.
class ExternalDependency {
public:
	virtual ~ExternalDependency() = default;
};

} // namespace vellum
