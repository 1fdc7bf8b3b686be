#pragma once

#include "vellum/common/shared_ptr.hpp"

namespace vellum {

class Vellum;

//! What a vellum_database handle points to: one shared reference to a database object, so
//! that the instance lives while any handle (or connection) does.
struct DatabaseHolder {
	shared_ptr<Vellum> database;
};

} // namespace vellum
