#pragma once
// Placeholder: the settings store is being written.
