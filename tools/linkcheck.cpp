// Empty on purpose: the layer link checks (CMakeLists.txt) are shared objects
// made of one layer's archive, linked whole, and this file.
