// Numeric IDs of the executable's resources and of the controls created at run time.
#pragma once
