[playlist]
File1=/m/a.mp3
Title1=A
Length1=215
File2= C:\b.mp3
file3=/m/x.mp3
NumberOfEntries=2
Version=2
