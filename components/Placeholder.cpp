// Replaced by the controls as they arrive.
